#include <array>
#include <utility>

#include "Factorize.h"

namespace {
constexpr std::array<std::pair<TFactorMethod, const char*>, 7> Names{{
    {TFactorMethod::Auto, "auto"},
    {TFactorMethod::Trial, "trial"},
    {TFactorMethod::Fermat, "fermat"},
    {TFactorMethod::Rho, "rho"},
    {TFactorMethod::Pm1, "pm1"},
    {TFactorMethod::Ecm, "ecm"},
    {TFactorMethod::Qs, "qs"},
}};
}  // namespace

std::string FactorMethodName(TFactorMethod Method) {
    for (const auto& [method, name] : Names)
        if (method == Method) return name;
    return "auto";
}

std::optional<TFactorMethod> FactorMethodFromName(const std::string& Name) {
    for (const auto& [method, name] : Names)
        if (Name == name) return method;
    return std::nullopt;
}
