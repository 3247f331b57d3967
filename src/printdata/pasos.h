#pragma once
// The steps of a print-data builder that write the work tables, all inside
// one transaction: the voucher prints only from a whole build.
//
//   Pasos pasos("GeneraAuxiliar...");
//   const bool entera = pasos.Construir([&] {
//       ... pasos.Ejecutar(...); if (pasos.Abortado()) return; ...
//   });
//
// A failed step asks the general error dialog: Retry runs it again; any other
// answer, Ignore too, ends the build, since a build with a step missing is
// never printed. A read through the database object that did not in the end
// succeed (its own dialog answered Ignore or Abort, or its link lost) ends it
// as well, and so does a step whose link was lost or whose transaction the
// engine undid, without a question: nothing of it can be kept. An amount
// beyond the currency's range (kit::Desbordamiento) fails a step with the
// overflow (6), asked about in the same dialog. A build that ends so, or that
// another exception leaves, is undone (the previous rows stay) and the
// operator hears once that the voucher is not printed.
#include "printing/impresion_comprobante.h"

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

    // Runs the whole build in its transaction and commits it when every step
    // succeeded; otherwise undoes it and says once that the voucher is not
    // printed. True when committed; UltimaConstruccionCompleta() tells it too.
    bool Construir(const std::function<void()>& cuerpo);

    // Runs one statement through the database object. False when it failed
    // in the end (or the error is one passed over).
    bool Ejecutar(const QString& sentencia);
    // Runs one step of the builder's own: it returns false and fills the error
    // when it failed. Same answers as Ejecutar.
    bool Correr(const std::function<bool(db::ErrorEjecucion&)>& paso);
    // Error numbers that skip the failed step silently, without the dialog;
    // the build goes on.
    void PasarPorAlto(QList<qint32> numeros) { porAlto_ = std::move(numeros); }
    // Runs a write of another kind (a recordset's Update) that leaves its
    // failure in the shared connection's error list; same answers.
    bool Intentar(const std::function<bool()>& paso);
    // A step failed in the end: the builder ends.
    bool Abortado() const;

private:
    // The transaction can no longer commit: no step of it is worth a question.
    bool TransaccionPerdida() const;
    // A read of the build did not in the end succeed.
    bool LecturaAbandonada() const;
    // The build ends; `avisado`: a dialog already showed the operator why.
    void Fallar(bool avisado);
    bool Terminar();

    QString rutina_;
    QList<qint32> porAlto_;
    bool fallida_ = false;
    bool avisado_ = false;
    qint64 abandonosIniciales_ = 0;   // the database object's given-up reads at the start
    std::unique_ptr<db::TransaccionDB> t_;
};

// Whether the last build ran whole and was committed; the reprint dispatcher
// prints only then. It marks a build complete before calling a builder, and a
// builder that does not commit marks it incomplete.
void AnotarConstruccion(bool completa);
bool UltimaConstruccionCompleta();

using printing::AvisarNoImpreso;

}  // namespace printdata
