#pragma once
// frmVisualizaTxt: a small window that shows one text file of the program
// folder, read-only; Esc closes it and brings back the form that opened it.
#include <QPointer>
#include <QString>
#include <QWidget>

class QTextEdit;
class QToolBar;

namespace audit {

class FrmVisualizaTxt : public QWidget {
    Q_OBJECT
public:
    explicit FrmVisualizaTxt(QWidget* parent = nullptr);

    QString NombreArchivo;
    QPointer<QWidget> FormPadre;

    void Leer(const QString& pNombreArchivo, const QString& pTitulo, QWidget* pFormPadre);
    void Mostrar();
    void Cerrar();
    // A command of the (hidden) report toolbar.
    void TBarRep1_Comando(const QString& comando);

    QTextEdit* txtTexto() const { return texto_; }

    static QString TituloPorDefecto();

protected:
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QString titulo_;
    QTextEdit* texto_ = nullptr;
    QToolBar* barra_ = nullptr;
};

}  // namespace audit
