#pragma once
// The report form loaded on the demo database, with a report engine that
// records every request and answers from a queue of error numbers.
#include "audit/apoyo_demo.h"
#include "audit/apoyo_texto.h"
#include "audit/tramvel.h"
#include "platform/kit/dll_print.h"
#include "startup/estado_inicio.h"
#include "startup/inicio.h"
#include "support/motor_grabador.h"
#include "support/dialogos_guionados.h"

#include <QApplication>
#include <QLineEdit>
#include <memory>

namespace prueba {

inline const QString kCadenaReporte = QStringLiteral("DSN=DEMO; UID=informes; PWD=Cl4ve#Secreta");

class FormularioReporte : public AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        auto motor = std::make_unique<MotorGrabador>();
        motor_ = motor.get();
        anterior_ = kit::InstalarMotorReportes(std::move(motor));
        startup::gCadenaDSN = kCadenaReporte;
        kit::DLL_Print& p = startup::gDLLPrint();
        p = kit::DLL_Print();
        p.pPathSistema = entorno().Carpeta() + QLatin1Char('/');
        form = std::make_unique<audit::Tramvel>();
        form->Form_Load();
    }
    void TearDown() override {
        form.reset();
        kit::InstalarMotorReportes(std::move(anterior_));
        startup::gDLLPrint() = kit::DLL_Print();
        AuditConDemo::TearDown();
    }
    MotorGrabador& motor() { return *motor_; }
    QLineEdit* Caja(const char* campo) { return form->Caja(QLatin1String(campo)); }
    // Shown and active, so focus moves as the user sees it.
    void Mostrar() {
        form->show();
        QApplication::setActiveWindow(form.get());
        QApplication::processEvents();
    }
    QList<ui::Pregunta>& Preguntas() { return entorno().Dialogos().preguntas; }

    std::unique_ptr<audit::Tramvel> form;

private:
    MotorGrabador* motor_ = nullptr;
    std::unique_ptr<kit::MotorReportes> anterior_;
};

}  // namespace prueba
