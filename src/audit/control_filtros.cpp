#include "audit/control_filtros.h"

#include "audit/definicion_vista.h"
#include "audit/twips.h"
#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/fila_leyendas.h"

#include <QComboBox>
#include <QLabel>
#include <QStyle>
#include <QToolButton>

namespace audit {

namespace {

const QString& kConfigurar = kEntradaConfigurar;

}  // namespace

ControlFiltros::ControlFiltros(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("ControlFiltros"));
    resize(Px(5820), Px(690));
    setMinimumSize(size());

    // Labels first: the combo and the gear are drawn over them.
    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setStyleSheet(QStringLiteral("QLabel { background-color: black; }"));
    ColocarEnTwips(Label2, 0, 0, 5775, 435);

    Label1 = new QLabel(QStringLiteral("  Vista_________________________________________________________"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A style sheet, so a window's skin does not repaint the band.
    Label1->setStyleSheet(QStringLiteral("QLabel { background-color: black; color: white; }"));
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    ColocarEnTwips(Label1, 0, 240, 5775, 435);
    ui::AjustarFila({Label1});

    cboVista = new QComboBox(this);
    cboVista->setObjectName(QStringLiteral("cboVista"));
    cboVista->setEditable(true);
    cboVista->setInsertPolicy(QComboBox::NoInsert);
    ColocarEnTwips(cboVista, 720, 120, 4575, 315);

    ImgConfig = new QToolButton(this);
    ImgConfig->setObjectName(QStringLiteral("ImgConfig"));
    ImgConfig->setAutoRaise(true);
    ImgConfig->setFocusPolicy(Qt::NoFocus);
    ImgConfig->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ImgConfig->setToolTip(kConfigurar);
    ColocarEnTwips(ImgConfig, 5400, 120, 315, 315);
    ImgConfig->setIconSize(ImgConfig->size());

    connect(ImgConfig, &QToolButton::clicked, this, [this] { ImgConfig_Click(); });
}

void ControlFiltros::CargarVista() {
    db::DB_Dll& base = db::gDB();
    ado::Recordset rs;
    // "_" escaped: only keys that really begin with "CC_". The program's name
    // goes in as a literal.
    base.AbrirRecordset(QStringLiteral("select * from TA_CONFIGURACION where CLAVE like 'CC\\_%' ESCAPE '\\' "
                                       "AND VALOR = ") +
                            base.SQLValue(ui::app().NombreEjecutable(), QStringLiteral("'")),
                        rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    cboVista->clear();
    cboVista->setEditText(QString());
    QString favorita;
    // The favourite prefix is compared as stored (case counts): a marker
    // written in small letters lists as a view.
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
        const QString k = rs.Valor(QStringLiteral("Clave")).toString();
        if (!k.startsWith(QLatin1String("CC_FAV_"), Qt::CaseSensitive))
            cboVista->addItem(k.mid(3).trimmed());
        else
            favorita = k.mid(7).trimmed();
    }
    cboVista->addItem(kConfigurar);
    cboVista->setCurrentIndex(-1);
    cboVista->setEditText(favorita);
}

void ControlFiltros::ImgConfig_Click() { cboVista->setEditText(kConfigurar); }

}  // namespace audit
