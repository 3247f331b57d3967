/*
 * Draws a PDF with Qt's PDF writer into an ArchivoProvisional through a device that buffers the
 * bytes and remembers the first failed write. DibujarPdf picks either a plain writer or one bound
 * to a printer, and lets the callback draw. The writer lives in an inner scope, so it is
 * destroyed, and its output is finished into the device, before the final flush decides whether
 * the file is kept or discarded.
 */
#include "platform/ui/escritura_pdf.h"

#include <QIODevice>
#include <QPdfWriter>
#include <QPrinter>
#include <optional>

namespace ui {

namespace {

// The writer's bytes to the file, a block at a time; the first write that
// fails stops every later one and keeps its reason.
class EscrituraComprobada : public QIODevice {
public:
    // Opens itself at construction so that the writer can write at once.
    explicit EscrituraComprobada(ArchivoProvisional& archivo) : archivo_(archivo) { open(QIODevice::WriteOnly); }
    // Calls the base close() directly, so pending bytes are not flushed here; DibujarPdf calls
    // Vaciar() first.
    ~EscrituraComprobada() override { QIODevice::close(); }

    // Writes what is pending; false once any write failed.
    bool Vaciar() {
        // After a failure, pending bytes are dropped, never retried.
        if (!fallo_ && !pendiente_.isEmpty()) {
            fallo_ = !archivo_.Escribir(pendiente_, &motivo_);
            // Counts only bytes that reached the file.
            escritos_ += fallo_ ? 0 : pendiente_.size();
        }
        pendiente_.clear();
        return !fallo_;
    }
    bool Fallo() const { return fallo_; }
    const QString& Motivo() const { return motivo_; }
    qint64 Escritos() const { return escritos_; }

    void close() override {
        Vaciar();
        QIODevice::close();
    }
    // Sequential, so the writer can only write forward.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    // Accumulates bytes and flushes once 256 KiB is pending. For example, three 100 KiB writes
    // flush on the third, at 300 KiB. Returning -1 reports the failure to the writer.
    qint64 writeData(const char* datos, qint64 largo) override {
        if (fallo_) return -1;
        pendiente_.append(datos, largo);
        if (pendiente_.size() >= kBloque && !Vaciar()) return -1;
        return largo;
    }

private:
    static constexpr qsizetype kBloque = 256 * 1024;
    ArchivoProvisional& archivo_;
    QByteArray pendiente_;
    QString motivo_;
    qint64 escritos_ = 0;
    bool fallo_ = false;
};

// A printer's job as a PDF: a page set here is set on the printer, whose
// answer (its edges raising the margins) is the page drawn.
class PdfDeImpresora : public QPdfWriter {
public:
    // Takes the printer's resolution, then copies its current layout through Tomar().
    PdfDeImpresora(QIODevice* salida, QPrinter& impresora) : QPdfWriter(salida), impresora_(impresora) {
        setResolution(impresora.resolution());
        Tomar();
    }
    // Each setter is applied to the printer, and the layout the printer ends up with is copied to
    // the writer. The bool returned is the printer's own.
    bool setPageLayout(const QPageLayout& pagina) override { return Tomar(impresora_.setPageLayout(pagina)); }
    bool setPageSize(const QPageSize& tamano) override { return Tomar(impresora_.setPageSize(tamano)); }
    bool setPageOrientation(QPageLayout::Orientation orientacion) override {
        return Tomar(impresora_.setPageOrientation(orientacion));
    }
    bool setPageMargins(const QMarginsF& margenes, QPageLayout::Unit unidades) override {
        return Tomar(impresora_.setPageMargins(margenes, unidades));
    }

private:
    bool Tomar(bool hecho = true) {
        QPdfWriter::setPageLayout(impresora_.pageLayout());
        return hecho;
    }
    QPrinter& impresora_;
};

}  // namespace

bool DibujarPdf(ArchivoProvisional& archivo, const QString& titulo, const std::function<bool(QPdfWriter&)>& dibujar,
                QString* motivo, QPrinter* impresora) {
    if (motivo) motivo->clear();
    EscrituraComprobada salida(archivo);
    bool dibujado = false;
    {
        // Two optionals, so only one writer is built. Leaving the braces destroys it, which
        // completes the PDF into `salida`.
        std::optional<QPdfWriter> simple;
        std::optional<PdfDeImpresora> deImpresora;
        QPdfWriter& pdf = impresora ? static_cast<QPdfWriter&>(deImpresora.emplace(&salida, *impresora))
                                    : simple.emplace(&salida);
        pdf.setTitle(titulo);
        pdf.setCreator(QStringLiteral("vqauditoria"));
        dibujado = dibujar(pdf);
    }
    // A PDF of zero bytes counts as a failure.
    const bool escrito = salida.Vaciar() && salida.Escritos() > 0;
    if (dibujado && escrito) return true;
    // If the drawing succeeded but a write failed, motivo gets the file's reason; with no failure
    // but nothing written, it gets "el PDF quedó vacío". If `dibujar` returned false, motivo stays
    // empty. The file is discarded in every failure case.
    if (dibujado && motivo)
        *motivo = salida.Fallo() ? salida.Motivo() : QStringLiteral("el PDF quedó vacío");
    archivo.Descartar();
    return false;
}

}  // namespace ui
