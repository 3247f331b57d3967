#pragma once
// The scripted dialog seam of the tests: records every question and answers
// from a queue.
#include "platform/ui/dialogos.h"

#include <QList>

namespace ui {

// What a scripted dialog was asked.
struct Pregunta {
    QString tipo;      // "Mensaje", "Entrada", "ArchivoAbrir", "ArchivoGuardar",
                       // "Impresora", "Fecha", "MensajeTemporizado", or a window name
    QString texto;
    QString titulo;
    int estilo = 0;
    int segundos = 0;
    QVariantMap datos;
    ManejadorVentana ventana;   // a window's real showing, for a computed answer
};

// Test double. Answers are taken in order from `respuestas`; when the queue is
// empty the answer is "cancel" (kCancelar / nullopt / invalid QVariant) and
// `sinRespuesta` counts it. A Mensaje answer is an int; Entrada, ArchivoAbrir
// and ArchivoGuardar a QString (an invalid QVariant cancels); Impresora a
// QVariantMap {"impresora","archivo","copias","desde","hasta","pagina"} (the
// page asked with is in the question's datos "pagina", and is the answer's
// unless it gives one); Fecha a QDate; Ventana
// any QVariant. An answer may also be a std::function<QVariant(const Pregunta&)>
// wrapped with Calculada().
class DialogosGuionados : public Dialogos {
public:
    QList<Pregunta> preguntas;
    QList<QVariant> respuestas;
    int sinRespuesta = 0;

    void Responder(const QVariant& r) { respuestas.append(r); }
    static QVariant Calculada(std::function<QVariant(const Pregunta&)> f);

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

private:
    QVariant Siguiente(const Pregunta& p);
};

}  // namespace ui
