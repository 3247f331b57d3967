/*
 * Builds a flat Qt table model over report records in which each row is a group header, a record
 * or a preview line. Reconstruir sorts record indexes by the group columns and then by the sort
 * column. Agrupar then walks runs of equal values in that order, adding a header per run and
 * descending into it unless the header's path key is in the collapsed set. CompararValoresReporte
 * drives both sorting and run detection, so they agree on equality. TextoValorReporte renders
 * values with the regional formats and each column's date form.
 */
#include "audit/grilla_reporte_modelo.h"

#include "platform/ui/numero_regional.h"
#include "platform/ui/regional.h"

#include <QDateTime>
#include <algorithm>

namespace audit {

namespace {

// Any integral or floating type counts as a number, so an int and a double compare by value; Bool
// is not included.
bool EsNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool EsFecha(const QVariant& v) {
    return v.typeId() == QMetaType::QDateTime || v.typeId() == QMetaType::QDate;
}

// Invalid and null variants are both treated as empty.
bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// The group path separator: a character no value shows.
const QChar kSeparadorCamino(0x1f);

}  // namespace

// A QDateTime at exactly midnight prints as its date only, a Double or Float uses the regional
// currency digit count, and any unlisted type falls back to toString.
QString TextoValorReporte(const QVariant& valor) {
    if (EsNulo(valor)) return QString();
    const ui::Regional& r = ui::regional();
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        if (dt.time() == QTime(0, 0)) return dt.date().toString(r.fechaCorta);
        return dt.date().toString(r.fechaCorta) + QLatin1Char(' ') + dt.time().toString(r.hora);
    }
    case QMetaType::QDate:
        return valor.toDate().toString(r.fechaCorta);
    case QMetaType::Double:
    case QMetaType::Float:
        return ui::NumeroRegional(valor.toDouble(), r.digitosMoneda, {}, r);
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default:
        return valor.toString();
    }
}

// When the column holds any datetime with a non-midnight time, every datetime in it, midnight
// included, prints with its time so the column reads uniformly.
QString TextoValorReporte(const QVariant& valor, const ColumnaReporte& columna) {
    if (!columna.fechasConHora || EsNulo(valor) || valor.typeId() != QMetaType::QDateTime)
        return TextoValorReporte(valor);
    const ui::Regional& r = ui::regional();
    const QDateTime dt = valor.toDateTime();
    return dt.date().toString(r.fechaCorta) + QLatin1Char(' ') + dt.time().toString(r.hora);
}

// Returns -1, 0 or 1, with nulls first, then numeric, then date, then case-insensitive text
// comparison. A number against a string falls through to text comparison.
int CompararValoresReporte(const QVariant& a, const QVariant& b) {
    const bool na = EsNulo(a), nb = EsNulo(b);
    // For example, null against 5 gives -1, and two nulls give 0.
    if (na || nb) return na == nb ? 0 : (na ? -1 : 1);
    if (EsNumero(a) && EsNumero(b)) {
        const double x = a.toDouble(), y = b.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    if (EsFecha(a) && EsFecha(b)) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    const int c = QString::compare(a.toString(), b.toString(), Qt::CaseInsensitive);
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

ModeloReporte::ModeloReporte(QObject* parent) : QAbstractTableModel(parent) {}

// Sets each column's fechasConHora if any record holds a non-null QDateTime whose time is not
// midnight, stopping at the first such record.
void ModeloReporte::LeerFormasFecha() {
    for (ColumnaReporte& c : columnas) {
        c.fechasConHora = false;
        for (const RegistroReporte& r : registros) {
            const QVariant v = r.Valor(c.indice);
            if (v.typeId() == QMetaType::QDateTime && !EsNulo(v) && v.toDateTime().time() != QTime(0, 0)) {
                c.fechasConHora = true;
                break;
            }
        }
    }
}

void ModeloReporte::Reconstruir() {
    // This runs before the rows are rebuilt so that group header texts already use the current
    // date form.
    LeerFormasFecha();
    beginResetModel();
    filas_.clear();
    QVector<int> orden(registros.size());
    for (int i = 0; i < orden.size(); ++i)
        orden[i] = i;
    // Group entries outside the column range are dropped, and grupos is overwritten with this
    // filtered list so Agrupar can index columnas without checks.
    QVector<int> claves;
    for (int g : grupos)
        if (g >= 0 && g < columnas.size()) claves << g;
    const bool conOrden = columnaOrden >= 0 && columnaOrden < columnas.size();
    // Group keys come first so equal group values end up contiguous, which Agrupar depends on. The
    // stable sort keeps the original record order among full ties.
    std::stable_sort(orden.begin(), orden.end(), [&](int x, int y) {
        const RegistroReporte& a = registros.at(x);
        const RegistroReporte& b = registros.at(y);
        for (int g : claves) {
            const int c = CompararValoresReporte(a.Valor(columnas.at(g).indice), b.Valor(columnas.at(g).indice));
            if (c != 0) return c < 0;
        }
        // Without a valid sort column, ties beyond the group keys keep their original order.
        if (!conOrden) return false;
        const int i = columnas.at(columnaOrden).indice;
        const int c = CompararValoresReporte(a.Valor(i), b.Valor(i));
        // Only the sort column honours descending order; group keys always sort ascending.
        return ordenAscendente ? c < 0 : c > 0;
    });
    grupos = claves;
    Agrupar(orden, 0, static_cast<int>(orden.size()), 0, QString());
    endResetModel();
}

// Handles the range [desde, hasta) of orden at group depth nivel, and appends the records
// themselves once all group levels are used.
void ModeloReporte::Agrupar(const QVector<int>& orden, int desde, int hasta, int nivel, const QString& camino) {
    if (nivel >= grupos.size()) {
        for (int i = desde; i < hasta; ++i)
            AgregarRegistro(orden.at(i));
        return;
    }
    const ColumnaReporte& columna = columnas.at(grupos.at(nivel));
    int inicio = desde;
    while (inicio < hasta) {
        const QVariant valor = registros.at(orden.at(inicio)).Valor(columna.indice);
        int fin = inicio + 1;
        // A run extends while values compare equal to its first value under the same comparator
        // the sort used, so each run holds every record with that value.
        while (fin < hasta &&
               CompararValoresReporte(registros.at(orden.at(fin)).Valor(columna.indice), valor) == 0)
            ++fin;
        const int cantidad = fin - inicio;
        QString texto = TextoValorReporte(valor, columna);
        // A null value, or one that renders as empty text, gets the "(vacío)" label.
        if (texto.isEmpty()) texto = QStringLiteral("(vacío)");
        Fila f;
        f.tipo = TipoFila::Grupo;
        f.nivel = nivel;
        // The key is the parent path, the separator and the case-folded text, so collapsed state
        // is tied to values rather than row positions and survives rebuilds.
        f.clave = camino + kSeparadorCamino + texto.toCaseFolded();
        // For a column titled "Estado" and a run of 3 records, this yields "Estado: <value> (3
        // elementos)".
        f.texto = columna.titulo + QStringLiteral(": ") + texto +
                  (cantidad == 1 ? QStringLiteral(" (1 elemento)")
                                 : QStringLiteral(" (%1 elementos)").arg(cantidad));
        filas_.append(f);
        // A collapsed header still appears with its count, but none of its rows do.
        if (!colapsados_.contains(f.clave))
            Agrupar(orden, inicio, fin, nivel + 1, f.clave);
        inicio = fin;
    }
}

// A preview row is placed directly after its record only when vistaPrevia is on and the text is
// non-empty; RolConVistaPrevia depends on that adjacency.
void ModeloReporte::AgregarRegistro(int registro) {
    Fila f;
    f.registro = registro;
    filas_.append(f);
    const QString previa = registros.at(registro).vistaPrevia;
    if (vistaPrevia && !previa.isEmpty()) {
        Fila p;
        p.tipo = TipoFila::VistaPrevia;
        p.registro = registro;
        p.texto = previa;
        filas_.append(p);
    }
}

bool ModeloReporte::AlternarGrupo(int fila) {
    if (fila < 0 || fila >= filas_.size() || filas_.at(fila).tipo != TipoFila::Grupo) return false;
    const QString clave = filas_.at(fila).clave;
    // remove returns false when the key was absent, so the key is inserted instead, which toggles
    // the state.
    if (!colapsados_.remove(clave)) colapsados_.insert(clave);
    // The row count changes, so the whole model is reset rather than signalled row by row.
    Reconstruir();
    return true;
}

int ModeloReporte::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(filas_.size());
}

int ModeloReporte::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columnas.size());
}

QVariant ModeloReporte::data(const QModelIndex& index, int role) const {
    // The custom roles below are answered for any column of any row type.
    if (!index.isValid() || index.row() >= filas_.size() || index.column() >= columnas.size()) return {};
    const Fila& f = filas_.at(index.row());
    switch (role) {
    case RolTipo: return static_cast<int>(f.tipo);
    case RolNivel: return f.nivel;
    case RolColapsado: return f.tipo == TipoFila::Grupo && colapsados_.contains(f.clave);
    case RolConVistaPrevia:
        return f.tipo == TipoFila::Registro && index.row() + 1 < filas_.size() &&
               filas_.at(index.row() + 1).tipo == TipoFila::VistaPrevia;
    default: break;
    }
    // Group and preview rows show their text only in column 0.
    if (f.tipo != TipoFila::Registro) {
        if (role == Qt::DisplayRole && index.column() == 0) return f.texto;
        return {};
    }
    const ColumnaReporte& columna = columnas.at(index.column());
    const QVariant valor = registros.at(f.registro).Valor(columna.indice);
    switch (role) {
    case Qt::DisplayRole: return TextoValorReporte(valor, columna);
    // EditRole returns the raw value, not the formatted text.
    case Qt::EditRole: return valor;
    case Qt::ToolTipRole: {
        const QString t = TextoValorReporte(valor, columna);
        return t.isEmpty() ? QVariant() : QVariant(t);
    }
    default: return {};
    }
}

bool ModeloReporte::setData(const QModelIndex& index, const QVariant& value, int role) {
    // Through flags, this check also guarantees a record row and an in-range editable element
    // before the indexing below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
    const Fila& f = filas_.at(index.row());
    auto& elementos = registros[f.registro].elementos;
    const int i = columnas.at(index.column()).indice;
    elementos[i].valor = value;
    // The old form is saved so a change after LeerFormasFecha can be detected.
    const bool conHora = columnas.at(index.column()).fechasConHora;
    LeerFormasFecha();
    // A date that gains or loses the column's time changes every date of it.
    if (columnas.at(index.column()).fechasConHora != conHora)
        emit dataChanged(this->index(0, index.column()), this->index(rowCount() - 1, index.column()));
    else
        emit dataChanged(index, index);
    return true;
}

QVariant ModeloReporte::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnas.size()) return {};
    if (role == Qt::DisplayRole) return columnas.at(section).titulo;
    return {};
}

Qt::ItemFlags ModeloReporte::flags(const QModelIndex& index) const {
    if (!index.isValid() || index.row() >= filas_.size()) return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const Fila& fila = filas_.at(index.row());
    // A cell is editable only on a record row, while editing is allowed, and when its element
    // exists and is marked editable.
    if (fila.tipo == TipoFila::Registro && edicionPermitida && index.column() < columnas.size()) {
        const int i = columnas.at(index.column()).indice;
        const auto& elementos = registros.at(fila.registro).elementos;
        if (i >= 0 && i < elementos.size() && elementos.at(i).editable) f |= Qt::ItemIsEditable;
    }
    return f;
}

}  // namespace audit
