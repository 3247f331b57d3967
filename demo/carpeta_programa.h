#pragma once
// Makes `carpeta` the program and data folder while the demo is written, so
// the layer opens the databases there and the password codec reads the
// installation file copied there. Everything else still comes from the
// application installed before.
#include "platform/ui/aplicacion.h"

#include <QDir>
#include <memory>
#include <utility>

namespace demo {

class AplicacionEnCarpeta : public ui::Aplicacion {
public:
    AplicacionEnCarpeta(ui::Aplicacion& base, QString carpeta) : base_(base), carpeta_(std::move(carpeta)) {}
    void Terminar(int codigo) override { base_.Terminar(codigo); }
    QString LineaComandos() const override { return base_.LineaComandos(); }
    QString NombreEjecutable() const override { return base_.NombreEjecutable(); }
    QString CarpetaPrograma() const override { return carpeta_; }
    QString CarpetaDatos() const override { return carpeta_; }
    QDateTime Ahora() const override { return base_.Ahora(); }
    void ProcesarEventos() override { base_.ProcesarEventos(); }
    void Pausa(int ms) override { base_.Pausa(ms); }
    void EsperaBloqueo(bool esperando) override { base_.EsperaBloqueo(esperando); }
    void Programar(int ms, QObject* contexto, std::function<void()> accion) override {
        base_.Programar(ms, contexto, std::move(accion));
    }

private:
    ui::Aplicacion& base_;
    QString carpeta_;
};

// For one scope; does nothing when the folder already is the program folder.
class CarpetaPrograma {
public:
    explicit CarpetaPrograma(const QString& carpeta) {
        const QString limpia = QDir::cleanPath(QDir(carpeta).absolutePath());
        ui::Aplicacion& actual = ui::app();
        if (QDir::cleanPath(actual.CarpetaPrograma()) == limpia && QDir::cleanPath(actual.CarpetaDatos()) == limpia)
            return;
        instalada_ = std::make_unique<ui::AplicacionInstalada>(std::make_unique<AplicacionEnCarpeta>(actual, limpia));
    }

private:
    std::unique_ptr<ui::AplicacionInstalada> instalada_;
};

}  // namespace demo
