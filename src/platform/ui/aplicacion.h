#pragma once
// Seam over everything the program asks of its process and surroundings, so
// tests can replace each of them (the clock, the folders, ending the program).
#include "platform/ui/reemplazable.h"

#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class QObject;

namespace ui {

class Aplicacion {
public:
    virtual ~Aplicacion() = default;

    // Ends the program at once (no further event processing).
    virtual void Terminar(int codigo) = 0;
    // The command line after the executable, the arguments joined by blanks.
    virtual QString LineaComandos() const = 0;
    // The executable's name without folder or extension ("vqauditoria").
    virtual QString NombreEjecutable() const = 0;
    // VQ_HOME when set, else the executable's folder. No trailing separator.
    virtual QString CarpetaPrograma() const = 0;
    // The program folder when writable, else the user's data folder.
    virtual QString CarpetaDatos() const = 0;
    virtual QDateTime Ahora() const = 0;
    // "Pump pending events" of a long operation.
    virtual void ProcesarEventos() = 0;
    // Lets `ms` milliseconds of this clock pass without processing events:
    // a short wait for something outside the program.
    virtual void Pausa(int ms) = 0;
    // A database statement starts (true) or stops (false) waiting for another
    // connection to free the database: the operator sees the hourglass
    // meanwhile.
    virtual void EsperaBloqueo(bool esperando) = 0;
    // Runs `accion` once from the event loop when `ms` milliseconds of this
    // clock have passed; never once `contexto` is gone.
    virtual void Programar(int ms, QObject* contexto, std::function<void()> accion) = 0;
};

// The process-wide instance; the real one until a test installs another.
Aplicacion& app();

// The real implementation over QCoreApplication and the environment.
class AplicacionQt : public Aplicacion {
public:
    void Terminar(int codigo) override;
    QString LineaComandos() const override;
    QString NombreEjecutable() const override;
    QString CarpetaPrograma() const override;
    QString CarpetaDatos() const override;
    QDateTime Ahora() const override;
    void ProcesarEventos() override;
    void Pausa(int ms) override;
    void EsperaBloqueo(bool esperando) override;
    void Programar(int ms, QObject* contexto, std::function<void()> accion) override;
};

// Installs a replacement for one scope and puts the previous one back.
using AplicacionInstalada = Reemplazo<Aplicacion>;

}  // namespace ui
