#pragma once
// The report toolbar of the report forms: "Pantalla", "Impresora",
// "Consultar" and "Cerrar", each raising its command text. The form hands it
// the keys typed in its boxes; F5, F6, F3 and F10 raise the same commands,
// pressed anywhere in the form.
#include <QString>
#include <QWidget>

class QToolButton;

namespace audit {

class BarraReporte : public QWidget {
    Q_OBJECT
public:
    explicit BarraReporte(QWidget* parent = nullptr);

    // Whether the lookup command is offered for the focused field.
    void SetHabilitarConsulta(bool habilitar);
    bool HabilitarConsulta() const;

    // A key typed in the form: its command key raises the command. True when
    // the key was one of them.
    bool ProcesarTecla(int tecla);

    QToolButton* Boton(const QString& comando) const;

signals:
    // "PANTALLA", "IMPRESORA", "CONSULTAR" or "CERRAR".
    void Comando(const QString& comando);

private:
    QToolButton* pantalla_ = nullptr;
    QToolButton* impresora_ = nullptr;
    QToolButton* consultar_ = nullptr;
    QToolButton* cerrar_ = nullptr;
};

}  // namespace audit
