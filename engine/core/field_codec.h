#pragma once
// What a header needs to declare how scene data reads one of its types, without the JSON library:
//   template <> struct FieldCodec<MyType> { static void Read(const json& j, MyType& m, LoadContext& ctx); };
// The definition (in the .cpp) includes engine/core/registry.h and <nlohmann/json.hpp>.
#include <nlohmann/json_fwd.hpp>

namespace dul {

using json = nlohmann::json;
struct LoadContext;

template <class T, class = void>
struct FieldCodec;

}  // namespace dul
