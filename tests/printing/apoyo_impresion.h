#pragma once
// Support of the voucher-printing tests: the demo database open, the report
// engine replaced by one that records every print, and short SQL helpers.
#include "audit/apoyo_demo.h"
#include "platform/kit/dll_print.h"
#include "platform/kit/sistema.h"
#include "startup/inicio.h"
#include "support/motor_grabador.h"
#include "support/dialogos_guionados.h"

#include <QList>
#include <memory>
#include <ostream>

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace prueba {

class ImpresionConDemo : public AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        auto motor = std::make_unique<MotorGrabador>();
        motor->numeroError = 20510;
        motor->descripcionError = QStringLiteral("No se pudo abrir el reporte");
        motor_ = motor.get();
        anterior_ = kit::InstalarMotorReportes(std::move(motor));
        startup::gDLLPrint().pPathSistema = entorno().Carpeta() + QStringLiteral("/");
    }
    void TearDown() override {
        kit::InstalarMotorReportes(std::move(anterior_));
        AuditConDemo::TearDown();
    }
    MotorGrabador& Motor() { return *motor_; }
    void Ejecutar(const QString& sql) { ASSERT_TRUE(db::gDB().gCnn->Execute(sql)) << qPrintable(sql); }
    static QString Puesto() {
        const kit::Sistema s;
        return s.NombreEquipo() + QLatin1Char('|') + s.UsuarioEquipo();
    }
    // The messages the scripted dialogs were asked to show.
    QStringList Mensajes() {
        QStringList r;
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas)
            if (p.tipo == QLatin1String("Mensaje")) r << p.texto;
        return r;
    }

private:
    MotorGrabador* motor_ = nullptr;
    std::unique_ptr<kit::MotorReportes> anterior_;
};

}  // namespace prueba
