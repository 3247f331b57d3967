#pragma once
// The one seam every modal question goes through. The real implementation
// shows Qt dialogs; tests install DialogosGuionados, which records what was
// asked and answers from a queue (tests/support/dialogos_guionados.h).
#include "platform/ui/reemplazable.h"

#include <QDate>
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

namespace ui {

// Button sets and icons, numbered as the suite's message box flags.
enum Botones : int {
    kSoloAceptar = 0, kAceptarCancelar = 1, kAbortarReintentarIgnorar = 2,
    kSiNoCancelar = 3, kSiNo = 4, kReintentarCancelar = 5,
};
enum Icono : int {
    kIconoNinguno = 0, kIconoCritico = 16, kIconoPregunta = 32,
    kIconoExclamacion = 48, kIconoInformacion = 64,
};
// Default button flags (added to the button set).
enum BotonDefecto : int { kDefecto1 = 0, kDefecto2 = 256, kDefecto3 = 512 };
// Button set, icon and default button combine into one style number
// ("kSiNo + kIconoPregunta") without enum arithmetic warnings.
template <class T>
inline constexpr bool kParteDeEstilo = std::is_same_v<T, Botones> || std::is_same_v<T, Icono> ||
                                       std::is_same_v<T, BotonDefecto>;
template <class A, class B>
    requires(kParteDeEstilo<A> && kParteDeEstilo<B> && !std::is_same_v<A, B>)
constexpr int operator+(A a, B b) { return static_cast<int>(a) + static_cast<int>(b); }
template <class A, class B>
    requires(kParteDeEstilo<A> && kParteDeEstilo<B> && !std::is_same_v<A, B>)
constexpr int operator|(A a, B b) { return static_cast<int>(a) | static_cast<int>(b); }

// Answers.
enum Respuesta : int {
    kAceptar = 1, kCancelar = 2, kAbortar = 3, kReintentar = 4, kIgnorar = 5, kSi = 6, kNo = 7,
};

struct RespuestaImpresora {
    bool cancelado = true;
    QString impresora;
    QString archivo;   // "print to file": the PDF chosen instead of a printer
    int copias = 1;
    int paginaDesde = 0;
    int paginaHasta = 0;
    QPageLayout pagina;   // the page asked with, or the one chosen in its properties
};

// A window of the program: shown with the caller's data, it answers its result.
using ManejadorVentana = std::function<QVariant(const QVariantMap&)>;

class Dialogos {
public:
    virtual ~Dialogos() = default;

    // A message box. `estilo` is buttons + icon + default button. Returns a
    // Respuesta.
    virtual int Mensaje(const QString& texto, int estilo, const QString& titulo) = 0;
    // An input box; nullopt when cancelled. `enmascarado` hides the typing.
    virtual std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                           const QString& defecto, bool enmascarado = false) = 0;
    // File dialogs; nullopt when cancelled. `filtro` as "Texto (*.txt)|*.txt".
    virtual std::optional<QString> ArchivoAbrir(const QString& titulo, const QString& filtro,
                                                const QString& carpeta) = 0;
    virtual std::optional<QString> ArchivoGuardar(const QString& titulo, const QString& filtro,
                                                  const QString& nombre) = 0;
    // The printer question, showing `pagina` (paper, orientation, margins) as
    // the page the printout is laid out on; invalid: the printer's own.
    virtual RespuestaImpresora Impresora(const QString& titulo, const QPageLayout& pagina) = 0;
    virtual std::optional<QDate> Fecha(const QDate& inicial, const QString& titulo) = 0;
    // A self-closing message: shown for `segundos` seconds (0: until accepted).
    virtual void MensajeTemporizado(const QString& texto, const QString& titulo, int estilo,
                                    int segundos) = 0;
    // Any other modal window of the program: `ventana` shows it and answers
    // the window's result. `nombre` ("frmAcceso", ...) names it for a
    // replacement that answers in the window's place.
    virtual QVariant Ventana(const QString& nombre, const QVariantMap& datos,
                             const ManejadorVentana& ventana) = 0;
};

// A file filter "Descripción|*.a;*.b|..." in Qt's form "Descripción (*.a *.b);;...".
// A text without "|" is taken as already in Qt's form.
QString FiltroArchivosQt(const QString& filtro);

Dialogos& dialogos();

class DialogosQt : public Dialogos {
public:
    int Mensaje(const QString& texto, int estilo, const QString& titulo) override;
    std::optional<QString> Entrada(const QString& texto, const QString& titulo,
                                   const QString& defecto, bool enmascarado) override;
    std::optional<QString> ArchivoAbrir(const QString& titulo, const QString& filtro,
                                        const QString& carpeta) override;
    std::optional<QString> ArchivoGuardar(const QString& titulo, const QString& filtro,
                                          const QString& nombre) override;
    RespuestaImpresora Impresora(const QString& titulo, const QPageLayout& pagina) override;
    std::optional<QDate> Fecha(const QDate& inicial, const QString& titulo) override;
    void MensajeTemporizado(const QString& texto, const QString& titulo, int estilo,
                            int segundos) override;
    QVariant Ventana(const QString& nombre, const QVariantMap& datos,
                     const ManejadorVentana& ventana) override;
};

// Installs a replacement for one scope and puts the previous one back.
using DialogosInstalados = Reemplazo<Dialogos>;

}  // namespace ui
