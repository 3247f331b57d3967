#pragma once
// The steps of a print-data builder that write the work tables, all inside
// one transaction: the voucher prints only from a whole build.
//
//   Pasos pasos("GeneraAuxiliar...");
//   if (!pasos.Iniciar()) return;          // could not start: already told
//   ... pasos.Ejecutar(...) ...
//   pasos.Terminar();                     // commits unless the build was left
//
// A failed step asks the general error dialog: Retry runs it again, Ignore
// goes on with the next step, Abort ends the builder, whose rows are then
// undone (the previous ones stay); so does a read left through the database
// object's own error dialog. A step that fails because the link was
// lost or the engine undid the transaction ends the build without a
// question: nothing of it can be kept.
#include <QList>
#include <QString>
#include <functional>
#include <memory>

namespace db {
struct ErrorEjecucion;
class TransaccionDB;
}

namespace printdata {

class Pasos {
public:
    // `rutina` names the builder in the dialog's title and the error log.
    explicit Pasos(QString rutina);
    ~Pasos();
    Pasos(const Pasos&) = delete;
    Pasos& operator=(const Pasos&) = delete;

    // Opens the build's transaction on the shared connection. False when it
    // could not (the operator is told why; the build is not complete).
    bool Iniciar();
    // Ends the build: commits when it was not left, else undoes it. True
    // when committed; otherwise the operator hears why once (a build left
    // through the error dialog's Abort was already told).
    bool Terminar();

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
    // Abort was answered (here, or in the database object's dialog of a
    // read), or the transaction is lost: the builder ends.
    bool Abortado() const;

private:
    // The transaction can no longer commit: no step of it is worth a question.
    bool TransaccionPerdida() const;

    QString rutina_;
    QList<qint32> porAlto_;
    bool abortado_ = false;
    bool avisado_ = false;   // the operator saw why the build was left
    qint64 abandonosIniciales_ = 0;   // the database object's left reads at the start
    std::unique_ptr<db::TransaccionDB> t_;
};

// Whether the last build ran whole and was committed; the reprint dispatcher
// prints only then. It marks a build complete before calling a builder, and a
// builder that does not commit marks it incomplete.
void AnotarConstruccion(bool completa);
bool UltimaConstruccionCompleta();

}  // namespace printdata
