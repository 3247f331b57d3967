#pragma once
// One implementation of an interface for the whole program: the real one,
// unless a scope has put another in its place. Tests replace the dialogs, the
// application and the windows a routine shows this way; the program never does.
#include <memory>
#include <utility>

namespace ui {

// The replacement of `Interfaz` in force; null while the real one is.
template <class Interfaz>
std::unique_ptr<Interfaz>& ReemplazoInstalado() {
    static std::unique_ptr<Interfaz> instalado;
    return instalado;
}

// The implementation of `Interfaz` in force: the installed replacement, else
// the one `Real`, created on first use.
template <class Interfaz, class Real>
Interfaz& Vigente() {
    if (const std::unique_ptr<Interfaz>& r = ReemplazoInstalado<Interfaz>()) return *r;
    static Real real;
    return real;
}

// Puts `nueva` in place of `Interfaz`'s implementation for one scope and the
// previous one back at its end.
template <class Interfaz>
class Reemplazo {
public:
    explicit Reemplazo(std::unique_ptr<Interfaz> nueva)
        : anterior_(std::exchange(ReemplazoInstalado<Interfaz>(), std::move(nueva))) {}
    ~Reemplazo() { ReemplazoInstalado<Interfaz>() = std::move(anterior_); }
    Reemplazo(const Reemplazo&) = delete;
    Reemplazo& operator=(const Reemplazo&) = delete;

private:
    std::unique_ptr<Interfaz> anterior_;
};

}  // namespace ui
