/*
 * Shows one text file from the program folder in a read-only tool window. Leer settles the file
 * name, title and parent form, writes a "Leyendo" placeholder, replaces it with the file's UTF-8
 * text when the file opens, and then shows the window through Mostrar. Esc closes the window and
 * shows the remembered parent again, whether the key reaches the window itself or the text box,
 * whose event filter passes it on to keyPressEvent.
 */
#include "audit/frm_visualiza_txt.h"

#include "audit/twips.h"
#include "platform/ui/aplicacion.h"

#include <QFile>
#include <QKeyEvent>
#include <QTextEdit>
#include <QToolBar>

namespace audit {

QString FrmVisualizaTxt::TituloPorDefecto() { return QString::fromUtf8("Visualización de textos"); }

FrmVisualizaTxt::FrmVisualizaTxt(QWidget* parent) : QWidget(parent, Qt::Window | Qt::Tool) {
    setObjectName(QStringLiteral("frmVisualizaTxt"));
    setWindowTitle(TituloPorDefecto());
    resize(Px(6360), Px(2475));
    texto_ = new QTextEdit(this);
    texto_->setObjectName(QStringLiteral("txtTexto"));
    texto_->setGeometry(Px(15), Px(45), Px(6345), Px(2430));
    texto_->setReadOnly(true);
    texto_->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    texto_->setPlainText(QStringLiteral("Texto a Leer"));
    texto_->installEventFilter(this);
    barra_ = new QToolBar(this);
    barra_->setObjectName(QStringLiteral("TBarRep1"));
    barra_->setGeometry(Px(-30), 0, Px(3075), Px(555));
    barra_->setVisible(false);
    barra_->setEnabled(false);   // the one property the load turns off
}

void FrmVisualizaTxt::Leer(const QString& pNombreArchivo, const QString& pTitulo, QWidget* pFormPadre) {
    // A blank argument keeps the previous NombreArchivo, so a second call with an empty name reads
    // the same file again.
    if (!pNombreArchivo.trimmed().isEmpty())
        NombreArchivo = pNombreArchivo;
    titulo_ = TituloPorDefecto();
    if (!pTitulo.trimmed().isEmpty())
        titulo_ = pTitulo;
    FormPadre = pFormPadre;
    if (!NombreArchivo.trimmed().isEmpty()) {
        const QString ruta = ui::app().CarpetaPrograma() + QLatin1Char('/') + NombreArchivo;
        // The placeholder stays on screen if the open fails, because the text is replaced only on
        // success.
        texto_->setPlainText(QStringLiteral("Leyendo ") + ruta + QStringLiteral("..."));
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly)) {
            const QByteArray b = f.readAll();
            texto_->setPlainText(QString::fromUtf8(b));
        }
        // With title "Ayuda" and file "x.txt", the caption becomes "Ayuda  (x.txt)".
        setWindowTitle(titulo_ + QStringLiteral("  (") + NombreArchivo + QLatin1Char(')'));
    }
    Mostrar();
}

void FrmVisualizaTxt::Mostrar() {
    show();
    repaint();
}

void FrmVisualizaTxt::Cerrar() { close(); }

void FrmVisualizaTxt::TBarRep1_Comando(const QString& comando) {
    if (comando.toUpper() == QLatin1String("CERRAR"))
        Cerrar();
}

void FrmVisualizaTxt::keyPressEvent(QKeyEvent* evento) {
    if (evento->key() == Qt::Key_Escape) {
        close();
        // FormPadre is a QPointer, so it reads as null once that widget has been destroyed.
        if (FormPadre)
            FormPadre->show();
        return;
    }
    evento->accept();   // typed characters go nowhere
}

bool FrmVisualizaTxt::eventFilter(QObject* objeto, QEvent* evento) {
    if (objeto == texto_ && evento->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(evento);
        if (k->key() == Qt::Key_Escape) {
            keyPressEvent(k);
            return true;
        }
        // Scrolling and selecting keys pass; text never changes (read-only).
        return !k->text().isEmpty() && k->text().at(0).isPrint();
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmVisualizaTxt::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    texto_->resize(frameGeometry().width(), frameGeometry().height());
}

}  // namespace audit
