// The two ways the tree lookup builds its nodes: the family tree, whose rows
// name their parent, and the automatic tree, where a row hangs under the
// longest code that prefixes its own.
#include "lookup/lib_frm_cons3_tree.h"

#include "db/db_dll.h"
#include "lookup/lib_frm_cons3_tree_errores.h"
#include "platform/kit/texto.h"
#include "startup/aviso_error.h"

#include <QTreeWidget>

namespace lookup {

namespace {

// Keys are stored case-folded in claves_, so "A01a" and "A01A" count as the same key, and the
// second one added gets ErrorClaveRepetida.
QString ClaveDoblada(const QString& clave) { return clave.toCaseFolded(); }

// The rows of a statement as [column][row], read as the builders read them:
// first, last and first again, then all in one block. Empty when the
// statement gives no rows or cannot be opened (the database object has then
// told the operator).
QList<QVariantList> LeerFilas(const QString& sql) {
    db::DB_Dll& base = db::gDB();
    QString sentencia = sql;
    ado::Recordset rs;
    base.AbrirRecordset(sentencia, rs, base.gCnn.get(), ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // A closed recordset, or a count of zero or less (including a provider's -1 for an unknown
    // count), gives no rows, so the builders leave only the root.
    if (rs.State() == ado::adStateClosed || rs.RecordCount() <= 0) return {};
    rs.MoveFirst();
    rs.MoveLast();
    rs.MoveFirst();
    return rs.GetRows();
}

// A column the statement lacks, or a row past the end of that column, gives a null value and sets
// `existe` to false.
QVariant Celda(const QList<QVariantList>& filas, int columna, qsizetype fila, bool& existe) {
    existe = columna < filas.size() && fila < filas[columna].size();
    return existe ? filas[columna][fila] : QVariant();
}

}  // namespace

// The [relative] column is the largest code below the row's own whose trimmed length is shorter.
// With codes 01, 0101, 02 and 0201, row 0201 gets 02, and 01 gets nothing because no code is both
// smaller and shorter.
QString Lib_FrmCons3Tree::SentenciaFamilias() {
    return QStringLiteral("SELECT     TOP 100 PERCENT IdFamilia, Descripcion, ") +
           QStringLiteral("(SELECT     TOP 1 idfamilia FROM @Admin_v_ta_familias a  ") +
           QStringLiteral(" Where a.IdFamilia < b.IdFamilia And (Len(LTrim(RTrim(a.IdFamilia))) < "
                          "Len(LTrim(RTrim(b.IdFamilia)))) ") +
           QStringLiteral(" ORDER BY idfamilia DESC) AS [relative] FROM dbo.V_TA_FAMILIAS b Where IdFamilia<>'' "
                          "ORDER BY IdFamilia");
}

// The root's key "A" begins every key the builders make ("A" + code), so the automatic builder can
// always fall back to it as a parent; it gets a tick box only when conMarcas_ is set.
QTreeWidgetItem* Lib_FrmCons3Tree::AgregarRaiz() {
    auto* raiz = new QTreeWidgetItem(treeV_, QStringList(QStringLiteral("Consulta...")));
    raiz->setData(0, Qt::UserRole, QStringLiteral("A"));
    if (conMarcas_) raiz->setCheckState(0, Qt::Unchecked);
    nodos_.push_back(raiz);
    claves_.insert(ClaveDoblada(QStringLiteral("A")), raiz);
    raiz->setExpanded(true);
    return raiz;
}

// A missing parent is reported before a taken key; each new node is recorded in both nodos_ and
// claves_.
std::optional<db::ErrorEjecucion> Lib_FrmCons3Tree::AgregarNodo(const QString& clavePadre, const QString& clave,
                                                              const QString& texto) {
    QTreeWidgetItem* padre = Nodo(clavePadre);
    if (!padre) return ErrorElementoNoEncontrado();
    if (claves_.contains(ClaveDoblada(clave))) return ErrorClaveRepetida();
    auto* nodo = new QTreeWidgetItem(padre, QStringList(texto));
    nodo->setData(0, Qt::UserRole, clave);
    if (conMarcas_) nodo->setCheckState(0, Qt::Unchecked);
    nodos_.push_back(nodo);
    claves_.insert(ClaveDoblada(clave), nodo);
    return std::nullopt;
}

// Rows are counted from the first column. An answer of 4 tries the same row again, 5 skips it, and
// any other answer stops the build with false, which both builders ignore, keeping the nodes added
// so far.
bool Lib_FrmCons3Tree::AgregarFilas(const QList<QVariantList>& filas, const QString& rutina,
                                    const std::function<std::optional<db::ErrorEjecucion>(qsizetype)>& agregar) {
    const qsizetype total = filas.isEmpty() ? 0 : filas[0].size();
    for (qsizetype i = 0; i < total; ++i) {
        for (;;) {
            const std::optional<db::ErrorEjecucion> error = agregar(i);
            if (!error) break;
            const int respuesta = startup::AvisoError(*error, startup::kBotonesAviso, rutina);
            if (respuesta == 4) continue;
            if (respuesta == 5) break;
            return false;
        }
    }
    return true;
}

void Lib_FrmCons3Tree::ArmarTreeVFamilias() {
    const Silencio silencio(*this);
    LimpiarArbol();
    treeV_->setRootIsDecorated(true);
    AgregarRaiz();
    SQL = SentenciaFamilias();
    const QList<QVariantList> filas = LeerFilas(SQL);
    const kit::Texto texto;
    AgregarFilas(filas, QStringLiteral("ArmarTreeVFamilias"), [&](qsizetype i) -> std::optional<db::ErrorEjecucion> {
        bool hay = false;
        const QString codigo = texto.ValorCampo(Celda(filas, 0, i, hay));
        const QString descripcion = texto.ValorCampo(Celda(filas, 1, i, hay));
        const QVariant relativo = Celda(filas, 2, i, hay);
        // The parent code is smaller than the row's and rows come ordered by code, so a parent
        // that is itself one of the rows already has its node; otherwise AgregarNodo reports
        // ErrorElementoNoEncontrado.
        const QString padre = QStringLiteral("A") + texto.ValorCampo(relativo);
        return AgregarNodo(padre, QStringLiteral("A") + codigo, codigo + QStringLiteral(" - ") + descripcion);
    });
}

void Lib_FrmCons3Tree::ArmarTreeVAutomatico() {
    const Silencio silencio(*this);
    LimpiarArbol();
    treeV_->setRootIsDecorated(true);
    AgregarRaiz();
    const QList<QVariantList> filas = LeerFilas(SQL);
    const kit::Texto texto;
    AgregarFilas(filas, QStringLiteral("ArmarTreeVAutomatico"), [&](qsizetype i) -> std::optional<db::ErrorEjecucion> {
        bool hay = false;
        const QString codigo = texto.ValorCampo(Celda(filas, 0, i, hay));
        const QVariant segunda = Celda(filas, 1, i, hay);
        // Only the description column's presence is checked, because `hay` holds the result of the
        // last Celda call.
        if (!hay) return ErrorSubindice();
        const QString clave = QStringLiteral("A") + codigo;
        // The longest key that begins the new one; the root always does.
        QTreeWidgetItem* padre = nullptr;
        // Starting at -1 lets the first matching key win. With nodes A, A01 and A0102, the key
        // A010203 settles on A0102 (length 5); each row scans every node added so far.
        qsizetype largo = -1;
        for (QTreeWidgetItem* nodo : nodos_) {
            const QString suya = nodo->data(0, Qt::UserRole).toString();
            if (suya.size() > largo && clave.startsWith(suya, Qt::CaseInsensitive)) {
                padre = nodo;
                largo = suya.size();
            }
        }
        if (!padre) return ErrorElementoNoEncontrado();
        return AgregarNodo(padre->data(0, Qt::UserRole).toString(), clave,
                           codigo + QStringLiteral(" - ") + texto.ValorCampo(segunda));
    });
}

}  // namespace lookup
