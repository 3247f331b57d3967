#pragma once
// FrmPrincipalCli23: the window "Reporte", the rows of a query in a report
// grid with menus to print it and to change how it looks.
#include <QMainWindow>
#include <QString>
#include <functional>

class QAction;
class QLabel;
class QStatusBar;

namespace audit {

class GrillaReporte;

class FrmPrincipalCli23 : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmPrincipalCli23(QWidget* parent = nullptr);
    ~FrmPrincipalCli23() override;

    void Inicializa();
    // Fills the grid from the query's rows.
    void CargarReporte();
    // Loading: the program's start-up, the skin, then the rows.
    void Form_Load();
    // Moves the grid over the window's area above the status bar.
    void Form_Resize();

    // The query whose rows the grid shows; empty until a host sets it.
    void SetConsulta(const QString& consulta) { consulta_ = consulta; }
    const QString& Consulta() const { return consulta_; }

    // What the load runs first: the program's start-up routine. A host that
    // already has its connection replaces it.
    std::function<void()> IniciarAplicacion;

    GrillaReporte* wndReportControl = nullptr;
    QStatusBar* StatusBar = nullptr;
    // A status-bar panel by key ("VERSION" ... "MENSAJE"); null when unknown.
    QLabel* Panel(const QString& clave) const;
    // A menu item by its object name (the names are listed in the .cpp).
    QAction* Item(const QString& nombre) const;

    // The print preview's title.
    static const QString kTituloVistaPrevia;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void CrearMenus();
    void VariasLineas(QAction* item);

    QString consulta_;
};

}  // namespace audit
