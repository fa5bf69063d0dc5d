/*
 * Turns JSON scene values into typed members: ReadFields looks up each key in a type's field table
 * and hands the value to that field's reader, which may come back here for colours, float lists or
 * nested records. Errors are reported to the FieldContext, so a reader returns straight after Fail
 * and the key loop stops once Failed is true. A separate registry maps asset kinds to their
 * loaders.
 */
#include "platform/core/FieldCodec.h"

#include <map>

namespace engine {

std::string JsonTypeName(const nlohmann::json& value) {
  if (value.is_null()) return "null";
  if (value.is_boolean()) return "true/false";
  // Tested before is_number, which is true for integers as well.
  if (value.is_number_integer()) return "a whole number";
  if (value.is_number()) return "a number";
  if (value.is_string()) return "a text";
  if (value.is_array()) return "a list";
  return "an object";
}

// `out` must point at `count` floats in a row; the colour reader passes &out.r, so r, g, b and a
// must stay adjacent and in that order. Elements before a bad one have already been written when
// this fails.
void ReadFloats(const nlohmann::json& v, float* out, size_t count, FieldContext& ctx) {
  if (!v.is_array() || v.size() != count)
    return ctx.Fail("expected a list of " + std::to_string(count) + " numbers, got " + JsonTypeName(v));
  for (size_t i = 0; i < count; ++i) {
    if (!v[i].is_number()) return ctx.Fail("expected numbers, got " + JsonTypeName(v[i]));
    out[i] = v[i].get<float>();
  }
}

void FieldCodec<Color>::Read(const nlohmann::json& v, Color& out, FieldContext& ctx) {
  if (v.is_string()) {
    std::string s = v.get<std::string>();
    // Checking every digit here keeps std::stoi below from throwing on bad text.
    bool hex = (s.size() == 7 || s.size() == 9) && s[0] == '#' &&
               s.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
    if (!hex) return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    // "#FF8000" gives 255/255 = 1, 128/255 = about 0.502 and 0, with alpha 1 because there is no
    // fourth pair.
    auto byte = [&](size_t at) { return std::stoi(s.substr(at, 2), nullptr, 16) / 255.0f; };
    out = {byte(1), byte(3), byte(5), s.size() == 9 ? byte(7) : 1.0f};
    return;
  }
  if (v.is_array() && v.size() == 3) {
    // ReadFloats fills only r, g and b here, so alpha is set to opaque first.
    out.a = 1;
    return ReadFloats(v, &out.r, 3, ctx);
  }
  ReadFloats(v, &out.r, 4, ctx);
}

void ReadFields(const TypeInfo& type, void* self, const nlohmann::json& v, FieldContext& ctx,
                std::initializer_list<std::string_view> reservedKeys) {
  if (!v.is_object()) return ctx.Fail("expected an object with fields, got " + JsonTypeName(v));
  for (auto it = v.begin(); it != v.end() && !ctx.Failed(); ++it) {
    bool reserved = false;
    for (auto k : reservedKeys) reserved = reserved || it.key() == k;
    if (reserved) continue;
    const FieldInfo* field = type.FindField(it.key());
    if (!field) return ctx.Fail("unknown field \"" + it.key() + "\"");
    ctx.PushPath(it.key());
    field->read(self, it.value(), ctx);
    ctx.PopPath();
  }
}

namespace {
// Built on first use, so a loader can be registered during static initialisation; std::less<>
// allows lookup by string_view without building a string.
std::map<std::string, AssetLoader, std::less<>>& Loaders() {
  static std::map<std::string, AssetLoader, std::less<>> loaders;
  return loaders;
}
}  // namespace

// Registering a kind again replaces its loader.
void RegisterAssetLoader(std::string kind, AssetLoader loader) {
  Loaders()[std::move(kind)] = std::move(loader);
}

const AssetLoader* FindAssetLoader(std::string_view kind) {
  auto it = Loaders().find(kind);
  return it == Loaders().end() ? nullptr : &it->second;
}

}  // namespace engine
