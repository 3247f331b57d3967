#include "lookup/lib_frm_cons3_tree.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

namespace lookup {

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent) {
    picFields_ = new QWidget(this);
    cmbSearch_ = new QComboBox(picFields_);
    treeV_ = new QTreeWidget(picFields_);
    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), this);
    cmdNueva_ = new QPushButton(QStringLiteral("&Nueva Busqueda"), this);
    setWindowTitle(QStringLiteral("Consulta..."));
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

std::function<void(Lib_FrmCons3Tree&)>& Lib_FrmCons3Tree::Mostrar() {
    static std::function<void(Lib_FrmCons3Tree&)> mostrar = [](Lib_FrmCons3Tree& f) { f.exec(); };
    return mostrar;
}

void Lib_FrmCons3Tree::MostrarModal() { Mostrar()(*this); }
void Lib_FrmCons3Tree::Cargar() {}
void Lib_FrmCons3Tree::ArmarTreeVFamilias() {}
void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {}
void Lib_FrmCons3Tree::ArmarSegunSentencia() {}
void Lib_FrmCons3Tree::LimpiarArbol() {}
QTreeWidgetItem* Lib_FrmCons3Tree::AgregarRaiz() { return nullptr; }
void Lib_FrmCons3Tree::PropagarMarca(QTreeWidgetItem*) {}
void Lib_FrmCons3Tree::Descargar() {}
void Lib_FrmCons3Tree::CmdAceptar_Click() {}
void Lib_FrmCons3Tree::CmdCancelar_Click() {}
void Lib_FrmCons3Tree::CmdNueva_Click() {}
void Lib_FrmCons3Tree::CmbSearch_Change() {}
void Lib_FrmCons3Tree::NuevaBusquedaF5() {}
QString Lib_FrmCons3Tree::CodigoNodo(const QTreeWidgetItem*) const { return {}; }
QTreeWidgetItem* Lib_FrmCons3Tree::Nodo(const QString&) const { return nullptr; }
QString Lib_FrmCons3Tree::SentenciaFamilias() { return {}; }
void Lib_FrmCons3Tree::showEvent(QShowEvent* evento) { QDialog::showEvent(evento); }
void Lib_FrmCons3Tree::closeEvent(QCloseEvent* evento) { QDialog::closeEvent(evento); }
bool Lib_FrmCons3Tree::eventFilter(QObject* objeto, QEvent* evento) { return QDialog::eventFilter(objeto, evento); }
void Lib_FrmCons3Tree::reject() { QDialog::reject(); }

}  // namespace lookup
