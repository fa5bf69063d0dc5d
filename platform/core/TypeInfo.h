#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/Handle.h"

namespace engine {

class Component;
class FieldContext;

// The argument of an operation called by name: none, or one bool, int, float,
// string or object.
using OpArg = std::variant<std::monostate, bool, int, float, std::string, ObjectRef>;
enum class ArgKind { None, Bool, Int, Float, String, Object };
const char* ArgKindName(ArgKind kind);

struct OperationInfo {
  std::string name;
  ArgKind arg = ArgKind::None;
  std::function<void(void* self, const OpArg& arg)> call;
};

// Reads one field's value from scene data into an instance (`self`).
struct FieldInfo {
  std::string name;
  std::function<void(void* self, const nlohmann::json& value, FieldContext& ctx)> read;
};

// What the engine knows of a component type or a plain record type: its name,
// how to make one, its editor fields and its operations callable by name.
struct TypeInfo {
  std::string name;
  std::type_index type = typeid(void);
  std::function<std::unique_ptr<Component>()> create;  // empty for records
  std::vector<FieldInfo> fields;
  std::vector<OperationInfo> operations;

  const FieldInfo* FindField(std::string_view field) const;
  const OperationInfo* FindOperation(std::string_view operation) const;
};

// The process-wide registry. Each folder registers its types from one list;
// registering a type again replaces its entry.
class TypeRegistry {
 public:
  TypeInfo& Add(TypeInfo info);
  const TypeInfo* Find(std::string_view name) const;
  const TypeInfo* Find(std::type_index type) const;

 private:
  std::vector<std::unique_ptr<TypeInfo>> types_;
};

TypeRegistry& Types();

template <class T>
const TypeInfo* TypeOf() {
  return Types().Find(std::type_index(typeid(T)));
}

}  // namespace engine
