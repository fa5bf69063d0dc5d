/*
 * Stores type descriptions in registration order and finds them by linear scan, by name or by C++
 * type. Entries sit behind unique_ptr, so their addresses stay valid while the list grows.
 */
#include "platform/core/TypeInfo.h"

#include <algorithm>

namespace engine {

const char* ArgKindName(ArgKind kind) {
  switch (kind) {
    case ArgKind::None: return "none";
    case ArgKind::Bool: return "bool";
    case ArgKind::Int: return "int";
    case ArgKind::Float: return "float";
    case ArgKind::String: return "string";
    case ArgKind::Object: return "object";
  }
  return "?";
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
  // With duplicate names the first entry described wins.
  for (const auto& f : fields)
    if (f.name == field) return &f;
  return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
  for (const auto& o : operations)
    if (o.name == operation) return &o;
  return nullptr;
}

TypeInfo& TypeRegistry::Add(TypeInfo info) {
  for (auto& t : types_) {
    // Either match replaces the entry: a type registered under a second name overwrites its first
    // entry instead of adding another.
    if (t->type == info.type || t->name == info.name) {
      *t = std::move(info);
      // The TypeInfo keeps its address and shows the new content, but pointers to its former
      // fields or operations are no longer valid.
      return *t;
    }
  }
  types_.push_back(std::make_unique<TypeInfo>(std::move(info)));
  return *types_.back();
}

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  for (const auto& t : types_)
    if (t->name == name) return t.get();
  return nullptr;
}

const TypeInfo* TypeRegistry::Find(std::type_index type) const {
  for (const auto& t : types_)
    if (t->type == type) return t.get();
  return nullptr;
}

TypeRegistry& Types() {
  // Created on first use, so types can be registered during static initialisation in whatever
  // order.
  static TypeRegistry registry;
  return registry;
}

}  // namespace engine
