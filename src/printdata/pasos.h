#pragma once
// The steps of a print-data builder that write the work tables. A failed
// step asks the general error dialog: Retry runs it again, Ignore goes on with
// the next step, Abort ends the builder and leaves the rows written so far
// (the builders run without a transaction).
#include <QString>

namespace printdata {

class Pasos {
public:
    // `rutina` names the builder in the dialog's title and the error log.
    explicit Pasos(QString rutina) : rutina_(std::move(rutina)) {}

    // Runs one statement through the database object. False when it failed
    // and the answer was Ignore or Abort.
    bool Ejecutar(const QString& sentencia);
    // Abort was answered: the builder ends.
    bool Abortado() const { return abortado_; }

private:
    QString rutina_;
    bool abortado_ = false;
};

}  // namespace printdata
