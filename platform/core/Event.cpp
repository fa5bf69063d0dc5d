/*
 * Turns the JSON list of an event's calls into PersistentCall entries, and later runs such an
 * entry when asked. Reading checks keys, operation names and argument types, and hands the target
 * path to the FieldContext, whose callback fills in the object or component handle. Calling then
 * looks the handle up again, so a target destroyed in the meantime gives a warning, not a call.
 */
#include "platform/core/Event.h"

#include "platform/core/Log.h"

namespace engine {

OpArg ToOpArg(bool v) { return OpArg{v}; }

// A null component handle means the operation is on the object itself. std::get<bool> relies on
// ReadOne, which accepts SetActive only with a bool arg or with an event that passes a bool.
void PersistentCall::Call(const OpArg& eventArg) const {
  const OpArg& a = passEventArg ? eventArg : arg;
  if (component.IsNull()) {
    GameObject* o = object.Get();
    if (!o) return Debug::LogWarning("event call on a destroyed object: " + description);
    if (objectOperation == "SetActive") o->SetActive(std::get<bool>(a));
    return;
  }
  Component* c = ResolveComponent(component);
  if (!c) return Debug::LogWarning("event call on a destroyed component: " + description);
  // ReadOne sets the operation before the component handle, so a call with a handle has an
  // operation too.
  operation->call(c, a);
}

namespace {

// Operations an event can call on an object itself.
bool ObjectOperationArg(const std::string& name, ArgKind& kind) {
  // A name added here also needs its branch in PersistentCall::Call; without one it would load and
  // then do nothing.
  if (name == "SetActive") {
    kind = ArgKind::Bool;
    return true;
  }
  return false;
}

// Float takes whole numbers too, but Int refuses 3.0, which JSON holds as a float. None refuses
// even a null, so an operation without an argument must leave "arg" out.
bool ArgMatches(ArgKind kind, const nlohmann::json& v) {
  switch (kind) {
    case ArgKind::None: return false;
    case ArgKind::Bool: return v.is_boolean();
    case ArgKind::Int: return v.is_number_integer();
    case ArgKind::Float: return v.is_number();
    case ArgKind::String: return v.is_string();
    case ArgKind::Object: return v.is_string() || v.is_null();
  }
  return false;
}

void ReadOne(const nlohmann::json& v, PersistentCall& call, FieldContext& ctx, bool eventHasBoolArg) {
  if (!v.is_object()) return ctx.Fail("expected a call {\"target\", \"call\", ...}, got " + JsonTypeName(v));
  for (auto it = v.begin(); it != v.end(); ++it)
    if (it.key() != "target" && it.key() != "component" && it.key() != "call" && it.key() != "arg")
      return ctx.Fail("unknown key \"" + it.key() + "\" in an event call");
  if (!v.contains("target") || !v["target"].is_string())
    return ctx.Fail("event call without a \"target\" path");
  if (!v.contains("call") || !v["call"].is_string()) return ctx.Fail("event call without a \"call\" name");
  std::string target = v["target"].get<std::string>();
  std::string op = v["call"].get<std::string>();

  ArgKind kind = ArgKind::None;
  const TypeInfo* type = nullptr;
  if (v.contains("component")) {
    if (!v["component"].is_string()) return ctx.Fail("\"component\" must be a type name");
    std::string typeName = v["component"].get<std::string>();
    type = Types().Find(typeName);
    if (!type) return ctx.Fail("unknown component type \"" + typeName + "\"");
    call.operation = type->FindOperation(op);
    if (!call.operation) return ctx.Fail("type " + typeName + " has no operation \"" + op + "\"");
    kind = call.operation->arg;
    call.description = target + "." + typeName + "." + op;
  } else {
    if (!ObjectOperationArg(op, kind)) return ctx.Fail("objects have no operation \"" + op + "\"");
    call.objectOperation = op;
    call.description = target + "." + op;
  }

  if (v.contains("arg")) {
    const auto& a = v["arg"];
    if (!ArgMatches(kind, a))
      return ctx.Fail("operation \"" + op + "\" takes " +
                      (kind == ArgKind::None ? "no argument" : std::string("a ") + ArgKindName(kind)) +
                      ", got " + JsonTypeName(a));
    switch (kind) {
      case ArgKind::Bool: call.arg = a.get<bool>(); break;
      case ArgKind::Int: call.arg = static_cast<int>(a.get<std::int64_t>()); break;
      case ArgKind::Float: call.arg = a.get<float>(); break;
      case ArgKind::String: call.arg = a.get<std::string>(); break;
      case ArgKind::Object:
        // Set first, so that a JSON null still leaves an ObjectRef in arg, not another type.
        call.arg = ObjectRef();
        if (a.is_string())
          ctx.ResolveObject(a.get<std::string>(), [&call](GameObject& o) { call.arg = ObjectRef(&o); });
        break;
      case ArgKind::None: break;
    }
  } else if (kind == ArgKind::Bool && eventHasBoolArg) {
    // A written "arg" wins: SetActive with "arg": false always hides, while without "arg" it
    // follows the event's own bool.
    call.passEventArg = true;
  } else if (kind != ArgKind::None) {
    return ctx.Fail("operation \"" + op + "\" needs an \"arg\" (" + ArgKindName(kind) + ")");
  }

  // The target path is captured by copy because the string is local; call and ctx are references
  // and must outlive the resolution.
  ctx.ResolveObject(target, [&call, type, &ctx, target](GameObject& o) {
    call.object = &o;
    if (!type) return;
    // Takes the first component of exactly this type; a derived type does not match.
    for (const auto& c : o.components())
      if (c->type() == type) {
        call.component = c->handle();
        return;
      }
    ctx.Fail("object \"" + target + "\" has no " + type->name + " component");
  });
}

}  // namespace

void ReadPersistentCalls(const nlohmann::json& v, std::vector<PersistentCall>& out, FieldContext& ctx,
                         bool eventHasBoolArg) {
  if (!v.is_array()) return ctx.Fail("expected a list of calls, got " + JsonTypeName(v));
  out.resize(v.size());  // sized once: the resolutions below hold references into it
  // Stops at the first failure. The pushed index puts the failing entry in the path, "[2]" for the
  // third call.
  for (size_t i = 0; i < v.size() && !ctx.Failed(); ++i) {
    ctx.PushPath("[" + std::to_string(i) + "]");
    ReadOne(v[i], out[i], ctx, eventHasBoolArg);
    ctx.PopPath();
  }
}

}  // namespace engine
