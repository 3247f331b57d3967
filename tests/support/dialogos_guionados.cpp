/*
 * Test double for the dialog seam. Each dialog method builds a Pregunta describing the call, and
 * Siguiente appends it to `preguntas` and pops the next scripted answer from `respuestas`. The
 * method then turns that QVariant into its own return type, falling back to its cancel value when
 * the answer is missing or of the wrong kind. A queued answer made by Calculada is a function
 * called with the question at the moment it is asked. MensajeTemporizado records the question but
 * never consumes an answer.
 */
#include "support/dialogos_guionados.h"

namespace ui {

namespace {
// Wrapper so that a std::function can travel inside a QVariant; the Q_DECLARE_METATYPE below
// registers it.
struct RespuestaCalculada {
    std::function<QVariant(const Pregunta&)> f;
};
}  // namespace

}  // namespace ui

Q_DECLARE_METATYPE(ui::RespuestaCalculada)

namespace ui {

QVariant DialogosGuionados::Calculada(std::function<QVariant(const Pregunta&)> f) {
    return QVariant::fromValue(RespuestaCalculada{std::move(f)});
}

QVariant DialogosGuionados::Siguiente(const Pregunta& p) {
    preguntas.append(p);
    // An empty queue is counted in sinRespuesta and answered with an invalid QVariant, which each
    // caller turns into its cancel value.
    if (respuestas.isEmpty()) {
        ++sinRespuesta;
        return QVariant();
    }
    const QVariant r = respuestas.takeFirst();
    // A computed answer runs only now, so it can read this question's datos or ventana. An empty
    // function gives the invalid QVariant, which means cancel.
    if (r.metaType() == QMetaType::fromType<RespuestaCalculada>()) {
        const RespuestaCalculada c = r.value<RespuestaCalculada>();
        return c.f ? c.f(p) : QVariant();
    }
    return r;
}

int DialogosGuionados::Mensaje(const QString& texto, int estilo, const QString& titulo) {
    Pregunta p;
    p.tipo = QStringLiteral("Mensaje");
    p.texto = texto;
    p.titulo = titulo;
    p.estilo = estilo;
    const QVariant r = Siguiente(p);
    bool ok = false;
    // Any answer that does not convert to int, an invalid one included, becomes kCancelar.
    const int n = r.toInt(&ok);
    return ok ? n : kCancelar;
}

namespace {
std::optional<QString> Texto(const QVariant& r) {
    // Only an invalid QVariant cancels; any valid value, even an empty string, is accepted text.
    if (!r.isValid()) return std::nullopt;
    return r.toString();
}
}  // namespace

std::optional<QString> DialogosGuionados::Entrada(const QString& texto, const QString& titulo,
                                                  const QString& defecto, bool enmascarado) {
    Pregunta p;
    p.tipo = QStringLiteral("Entrada");
    p.texto = texto;
    p.titulo = titulo;
    p.datos = {{QStringLiteral("defecto"), defecto}, {QStringLiteral("enmascarado"), enmascarado}};
    return Texto(Siguiente(p));
}

std::optional<QString> DialogosGuionados::ArchivoAbrir(const QString& titulo, const QString& filtro,
                                                       const QString& carpeta) {
    Pregunta p;
    p.tipo = QStringLiteral("ArchivoAbrir");
    p.titulo = titulo;
    p.datos = {{QStringLiteral("filtro"), filtro}, {QStringLiteral("carpeta"), carpeta}};
    return Texto(Siguiente(p));
}

std::optional<QString> DialogosGuionados::ArchivoGuardar(const QString& titulo, const QString& filtro,
                                                         const QString& nombre) {
    Pregunta p;
    p.tipo = QStringLiteral("ArchivoGuardar");
    p.titulo = titulo;
    p.datos = {{QStringLiteral("filtro"), filtro}, {QStringLiteral("nombre"), nombre}};
    return Texto(Siguiente(p));
}

RespuestaImpresora DialogosGuionados::Impresora(const QString& titulo, const QPageLayout& pagina) {
    Pregunta p;
    p.tipo = QStringLiteral("Impresora");
    p.titulo = titulo;
    p.datos = {{QStringLiteral("pagina"), QVariant::fromValue(pagina)}};
    const QVariant r = Siguiente(p);
    RespuestaImpresora salida;
    // Any answer other than a QVariantMap leaves the default-constructed result untouched.
    if (r.typeId() != QMetaType::QVariantMap) return salida;
    const QVariantMap m = r.toMap();
    salida.cancelado = false;
    salida.impresora = m.value(QStringLiteral("impresora")).toString();
    salida.archivo = m.value(QStringLiteral("archivo")).toString();
    // Keys that are missing give 1 copy and a range of 0 to 0. For example, {"impresora": "X"}
    // prints one copy on the page layout that was asked with.
    salida.copias = m.value(QStringLiteral("copias"), 1).toInt();
    salida.paginaDesde = m.value(QStringLiteral("desde"), 0).toInt();
    salida.paginaHasta = m.value(QStringLiteral("hasta"), 0).toInt();
    salida.pagina = m.contains(QStringLiteral("pagina")) ? m.value(QStringLiteral("pagina")).value<QPageLayout>() : pagina;
    return salida;
}

std::optional<QDate> DialogosGuionados::Fecha(const QDate& inicial, const QString& titulo) {
    Pregunta p;
    p.tipo = QStringLiteral("Fecha");
    p.titulo = titulo;
    p.datos = {{QStringLiteral("inicial"), inicial}};
    const QVariant r = Siguiente(p);
    // An invalid answer and one that does not convert to a valid QDate both cancel.
    if (!r.isValid()) return std::nullopt;
    const QDate d = r.toDate();
    if (!d.isValid()) return std::nullopt;
    return d;
}

void DialogosGuionados::MensajeTemporizado(const QString& texto, const QString& titulo, int estilo,
                                           int segundos) {
    // Nothing to answer: recorded only, the queue is left alone.
    Pregunta p;
    p.tipo = QStringLiteral("MensajeTemporizado");
    p.texto = texto;
    p.titulo = titulo;
    p.estilo = estilo;
    p.segundos = segundos;
    preguntas.append(p);
}

QVariant DialogosGuionados::Ventana(const QString& nombre, const QVariantMap& datos,
                                    const ManejadorVentana& ventana) {
    Pregunta p;
    p.tipo = nombre;
    p.datos = datos;
    // The window handler travels in the question so that a Calculada answer can call it to show
    // the real window.
    p.ventana = ventana;
    return Siguiente(p);
}

}  // namespace ui
