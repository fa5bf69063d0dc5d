#pragma once
// Reading editor field values from scene data (JSON) into typed members.
#include <concepts>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/FieldContext.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/TypeInfo.h"

namespace engine {

template <class T>
struct FieldCodec;  // specialise: static void Read(const nlohmann::json&, T&, FieldContext&)

// Enumerations read from their names (or their numbers): specialise
//   template <> struct EnumNames<MyEnum> { static constexpr std::pair<const char*, MyEnum> values[] = {...}; };
template <class E>
struct EnumNames;

template <class T>
concept NamedEnum = std::is_enum_v<T> && requires {
  EnumNames<T>::values;
};

template <class T>
class FieldsBuilder;

// Plain records read field by field: give the record
//   static void Describe(engine::FieldsBuilder<R>& b) { b.Field("x", &R::x); }
template <class T>
concept DescribedRecord = !std::is_base_of_v<Component, T> && requires(FieldsBuilder<T> & b) {
  T::Describe(b);
};

std::string JsonTypeName(const nlohmann::json& value);

template <>
struct FieldCodec<bool> {
  static void Read(const nlohmann::json& v, bool& out, FieldContext& ctx) {
    if (!v.is_boolean()) return ctx.Fail("expected true or false, got " + JsonTypeName(v));
    out = v.get<bool>();
  }
};

template <class T>
requires(std::is_integral_v<T> && !std::is_same_v<T, bool>) struct FieldCodec<T> {
  static void Read(const nlohmann::json& v, T& out, FieldContext& ctx) {
    if (!v.is_number_integer()) return ctx.Fail("expected a whole number, got " + JsonTypeName(v));
    // JSON keeps numbers above the int64 range as unsigned: read each kind as itself, never
    // one as the other (18446744073709551615 is not -1).
    const bool fits = v.is_number_unsigned()
                          ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
                          : std::in_range<T>(v.get<std::int64_t>());
    if (!fits)
      return ctx.Fail("number " + v.dump() + " is out of range (" + std::to_string(std::numeric_limits<T>::min()) +
                      " to " + std::to_string(std::numeric_limits<T>::max()) + ")");
    out = v.is_number_unsigned() ? static_cast<T>(v.get<std::uint64_t>()) : static_cast<T>(v.get<std::int64_t>());
  }
};

template <class T>
requires std::is_floating_point_v<T>
struct FieldCodec<T> {
  static void Read(const nlohmann::json& v, T& out, FieldContext& ctx) {
    if (!v.is_number()) return ctx.Fail("expected a number, got " + JsonTypeName(v));
    out = v.get<T>();
  }
};

template <>
struct FieldCodec<std::string> {
  static void Read(const nlohmann::json& v, std::string& out, FieldContext& ctx) {
    if (!v.is_string()) return ctx.Fail("expected a text, got " + JsonTypeName(v));
    out = v.get<std::string>();
  }
};

template <NamedEnum E>
struct FieldCodec<E> {
  static void Read(const nlohmann::json& v, E& out, FieldContext& ctx) {
    if (v.is_string()) {
      for (const auto& [name, value] : EnumNames<E>::values)
        if (v.get<std::string>() == name) {
          out = value;
          return;
        }
      std::string known;
      for (const auto& [name, value] : EnumNames<E>::values)
        known += (known.empty() ? "" : ", ") + std::string(name);
      return ctx.Fail("unknown value \"" + v.get<std::string>() + "\" (one of: " + known + ")");
    }
    if (v.is_number_integer()) {
      // A number names a value only when it is one of the listed ones.
      const bool signedFits =
          !v.is_number_unsigned() || v.get<std::uint64_t>() <= std::uint64_t(std::numeric_limits<std::int64_t>::max());
      for (const auto& [name, value] : EnumNames<E>::values)
        if (signedFits && static_cast<std::int64_t>(value) == v.get<std::int64_t>()) {
          out = value;
          return;
        }
      std::string known;
      for (const auto& [name, value] : EnumNames<E>::values)
        known += (known.empty() ? "" : ", ") + std::to_string(static_cast<std::int64_t>(value)) + " " + name;
      return ctx.Fail("unknown value " + v.dump() + " (one of: " + known + ")");
    }
    ctx.Fail("expected a name or a number, got " + JsonTypeName(v));
  }
};

void ReadFloats(const nlohmann::json& v, float* out, size_t count, FieldContext& ctx);

template <>
struct FieldCodec<Vector2> {
  static void Read(const nlohmann::json& v, Vector2& out, FieldContext& ctx) {
    ReadFloats(v, &out.x, 2, ctx);
  }
};
template <>
struct FieldCodec<Vector3> {
  static void Read(const nlohmann::json& v, Vector3& out, FieldContext& ctx) {
    ReadFloats(v, &out.x, 3, ctx);
  }
};
// Colours: [r, g, b] or [r, g, b, a] in 0..1, or "#RRGGBB" / "#RRGGBBAA".
template <>
struct FieldCodec<Color> {
  static void Read(const nlohmann::json& v, Color& out, FieldContext& ctx);
};

template <class T>
struct FieldCodec<std::vector<T>> {
  static void Read(const nlohmann::json& v, std::vector<T>& out, FieldContext& ctx) {
    if (!v.is_array()) return ctx.Fail("expected a list, got " + JsonTypeName(v));
    out.clear();
    out.resize(v.size());
    for (size_t i = 0; i < v.size() && !ctx.Failed(); ++i) {
      ctx.PushPath("[" + std::to_string(i) + "]");
      FieldCodec<T>::Read(v[i], out[i], ctx);
      ctx.PopPath();
    }
  }
};

// An object reference: the object's path from the scene root, or null.
template <>
struct FieldCodec<ObjectRef> {
  static void Read(const nlohmann::json& v, ObjectRef& out, FieldContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) return ctx.Fail("expected an object path, got " + JsonTypeName(v));
    ctx.ResolveObject(v.get<std::string>(), [&out](GameObject& o) { out = &o; });
  }
};

// A component reference: the path of the object that carries it (its first
// component of the type), or null.
template <class T>
struct FieldCodec<Ref<T>> {
  static void Read(const nlohmann::json& v, Ref<T>& out, FieldContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    if (!v.is_string()) return ctx.Fail("expected an object path, got " + JsonTypeName(v));
    std::string path = v.get<std::string>();
    ctx.ResolveObject(path, [&out, &ctx, path](GameObject& o) {
      T* c = o.GetComponent<T>();
      if (!c) {
        const TypeInfo* t = TypeOf<T>();
        return ctx.Fail("object \"" + path + "\" has no " + (t ? t->name : std::string("such")) +
                        " component");
      }
      out = c;
    });
  }
};

// Field readers and operations receive their instance as void*: a Component*
// for components (so multiple inheritance is safe), the record itself otherwise.
template <class T>
T* SelfCast(void* self) {
  if constexpr (std::is_base_of_v<Component, T>)
    return static_cast<T*>(static_cast<Component*>(self));
  else
    return static_cast<T*>(self);
}

template <class T>
class FieldsBuilder {
 public:
  explicit FieldsBuilder(TypeInfo& info) : info_(info) {}

  template <class F>
  FieldsBuilder& Field(std::string name, F T::*member) {
    info_.fields.push_back(
        {std::move(name), [member](void* self, const nlohmann::json& v, FieldContext& ctx) {
           FieldCodec<F>::Read(v, SelfCast<T>(self)->*member, ctx);
         }});
    return *this;
  }

 protected:
  TypeInfo& info_;
};

// Reads a JSON object's keys into a described instance; unknown keys fail.
void ReadFields(const TypeInfo& type, void* self, const nlohmann::json& v, FieldContext& ctx,
                std::initializer_list<std::string_view> reservedKeys = {});

template <DescribedRecord R>
const TypeInfo& RecordType() {
  static const TypeInfo info = [] {
    TypeInfo t;
    t.name = typeid(R).name();
    t.type = typeid(R);
    FieldsBuilder<R> b(t);
    R::Describe(b);
    return t;
  }();
  return info;
}

template <DescribedRecord R>
struct FieldCodec<R> {
  static void Read(const nlohmann::json& v, R& out, FieldContext& ctx) {
    ReadFields(RecordType<R>(), &out, v, ctx);
  }
};

// A record shared by reference between several owners; null when the data says null.
template <DescribedRecord R>
struct FieldCodec<std::shared_ptr<R>> {
  static void Read(const nlohmann::json& v, std::shared_ptr<R>& out, FieldContext& ctx) {
    if (v.is_null()) {
      out = nullptr;
      return;
    }
    out = std::make_shared<R>();
    FieldCodec<R>::Read(v, *out, ctx);
  }
};

}  // namespace engine
