#pragma once
// The steps of a print-data builder that write the work tables. A failed
// step asks the general error dialog: Retry runs it again, Ignore goes on with
// the next step, Abort ends the builder and leaves the rows written so far
// (the builders run without a transaction).
#include <QList>
#include <QString>
#include <functional>

namespace db {
struct ErrorEjecucion;
}

namespace printdata {

class Pasos {
public:
    // `rutina` names the builder in the dialog's title and the error log.
    explicit Pasos(QString rutina) : rutina_(std::move(rutina)) {}

    // Runs one statement through the database object. False when it failed
    // and the answer was Ignore or Abort (or the error is one passed over).
    bool Ejecutar(const QString& sentencia);
    // Runs one step of the builder's own: it returns false and fills the error
    // when it failed. Same answers as Ejecutar.
    bool Correr(const std::function<bool(db::ErrorEjecucion&)>& paso);
    // Error numbers that skip the failed step silently, without the dialog.
    void PasarPorAlto(QList<qint32> numeros) { porAlto_ = std::move(numeros); }
    // Runs a write of another kind (a recordset's Update) that leaves its
    // failure in the shared connection's error list; same answers.
    bool Intentar(const std::function<bool()>& paso);
    // Abort was answered: the builder ends.
    bool Abortado() const { return abortado_; }

private:
    QString rutina_;
    QList<qint32> porAlto_;
    bool abortado_ = false;
};

}  // namespace printdata
