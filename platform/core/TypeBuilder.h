/*
 * Turns a component's member pointers into the name-keyed entries of a TypeInfo. RegisterType
 * creates the TypeInfo, lets the type's static Describe fill it through a TypeBuilder, and moves
 * the result into the registry. Field and Op return the builder so that calls can be chained. The
 * signature of the member function selects the Op overload, which fixes the ArgKind and wraps the
 * call so that it takes an untyped instance and an OpArg.
 */
#pragma once
// Describing a component type once, in its own .cpp:
//
//   void MenuManager::Describe(engine::TypeBuilder<MenuManager>& t) {
//     t.Field("coinsText", &MenuManager::coinsText).Op("Play", &MenuManager::Play);
//   }
//   engine::RegisterType<MenuManager>("MenuManager");   // from the folder's list
#include <string>
#include <type_traits>

#include "platform/core/FieldCodec.h"

namespace engine {

template <class T>
class TypeBuilder : public FieldsBuilder<T> {
 public:
  using FieldsBuilder<T>::FieldsBuilder;

  // Hides the base class version so that the chain keeps the type TypeBuilder and Op can follow
  // Field.
  template <class F>
  TypeBuilder& Field(std::string name, F T::*member) {
    FieldsBuilder<T>::Field(std::move(name), member);
    return *this;
  }

  TypeBuilder& Op(std::string name, void (T::*fn)()) {
    return Add(std::move(name), ArgKind::None, [fn](T& self, const OpArg&) { (self.*fn)(); });
  }
  // The argument must already hold the kind recorded here: std::get does not convert and throws
  // std::bad_variant_access on a mismatch. An int passed to a float operation fails this way, so
  // callers need to convert by ArgKind first.
  TypeBuilder& Op(std::string name, void (T::*fn)(bool)) {
    return Add(std::move(name), ArgKind::Bool,
               [fn](T& self, const OpArg& a) { (self.*fn)(std::get<bool>(a)); });
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(int)) {
    return Add(std::move(name), ArgKind::Int,
               [fn](T& self, const OpArg& a) { (self.*fn)(std::get<int>(a)); });
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(float)) {
    return Add(std::move(name), ArgKind::Float,
               [fn](T& self, const OpArg& a) { (self.*fn)(std::get<float>(a)); });
  }
  TypeBuilder& Op(std::string name, void (T::*fn)(std::string)) {
    return Add(std::move(name), ArgKind::String,
               [fn](T& self, const OpArg& a) { (self.*fn)(std::get<std::string>(a)); });
  }
  // Member pointers taking a string by value and by const reference are distinct types, so both
  // need an overload; they share ArgKind::String.
  TypeBuilder& Op(std::string name, void (T::*fn)(const std::string&)) {
    return Add(std::move(name), ArgKind::String,
               [fn](T& self, const OpArg& a) { (self.*fn)(std::get<std::string>(a)); });
  }
  // The object reference is resolved when the operation is called, not when it is described.
  TypeBuilder& Op(std::string name, void (T::*fn)(GameObject*)) {
    return Add(std::move(name), ArgKind::Object,
               [fn](T& self, const OpArg& a) { (self.*fn)(std::get<ObjectRef>(a).Get()); });
  }

  // Takes over the fields and operations already described for a base type.
  template <class B>
  requires std::is_base_of_v<B, T> TypeBuilder& Inherit() {
    // The base is described afresh into a temporary TypeInfo, so it need not be registered itself.
    // Its entries are appended at the point of the call, and lookups by name return the first
    // match: after an early Inherit, a base entry comes before a derived one of the same name.
    TypeInfo base;
    TypeBuilder<B> b(base);
    B::Describe(b);
    // Both sides take their instance as a Component*, so the entries carry over unchanged.
    static_assert(std::is_base_of_v<Component, B>);
    for (auto& f : base.fields) this->info_.fields.push_back(std::move(f));
    for (auto& o : base.operations) this->info_.operations.push_back(std::move(o));
    return *this;
  }

 private:
  template <class F>
  TypeBuilder& Add(std::string name, ArgKind kind, F f) {
    this->info_.operations.push_back(
        {std::move(name), kind, [f](void* self, const OpArg& a) { f(*SelfCast<T>(self), a); }});
    return *this;
  }
};

template <class T>
const TypeInfo& RegisterType(std::string name) {
  TypeInfo info;
  info.name = std::move(name);
  info.type = typeid(T);
  // Abstract types and those without a public default constructor are still registered, but with
  // an empty `create`, which must be tested before it is called.
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
    info.create = [] { return std::unique_ptr<Component>(new T()); };
  TypeBuilder<T> b(info);
  // The builder writes into `info`, so Describe has to finish before `info` is moved into the
  // registry.
  T::Describe(b);
  return Types().Add(std::move(info));
}

}  // namespace engine
