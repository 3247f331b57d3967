#pragma once
// The SQL script runner: runs a script file on the shared connection, in GO
// batches (retrying while objects are missing) or statement by statement.
#include <QString>

class QWidget;

namespace audit {

struct ResultadoScript {
    bool abortado = false;        // refused by the guard or left after an error
    int registrados = 0;          // failures written to the log
    int fallidosUltimoCiclo = 0;  // batches whose last run failed, exempt ones included
    QString archivoLog;           // empty when no log was opened
    QString primerError;          // the first failure's description
};

// While one lives, a run shows no box and opens no log of its own: its caller
// reports the outcome once (a view's save inside its transaction).
class ScriptSinAvisos {
public:
    ScriptSinAvisos();
    ~ScriptSinAvisos();
    ScriptSinAvisos(const ScriptSinAvisos&) = delete;
    ScriptSinAvisos& operator=(const ScriptSinAvisos&) = delete;
private:
    bool anterior_;
};

// The authorisation key of the installation file ([Seguridad]
// ClaveAutorizacion); empty when the installation sets none, and then no
// answer passes the guard.
QString ClaveAutorizacionScript();

ResultadoScript Ejecutar(const QString& RutaScript, QWidget* FormEstado, const QString& FiltroLote,
                         bool& BorradoAutorizado, bool PorSentencia);

// How the closing opens the log for the user: the real one with the
// workstation's associated program; a test may put another in its place
// (ui::Reemplazo).
class AbridorLog {
public:
    virtual ~AbridorLog() = default;
    virtual void Abrir(const QString& ruta) = 0;
};

}  // namespace audit
