#pragma once
// The definition text of a saved view (the VALORAUX of its CC_ row): items
// "@" + tag + value, separated inside F and O values by "¦" (U+00A6).
#include <QList>
#include <QString>
#include <QStringList>

namespace audit {

inline const QChar kSeparadorVista{char16_t(0x00A6)};   // "¦"

// One row of the criteria grid: field, operator words, value, connector.
struct FilaCriterio {
    QString campo;
    QString operador;
    QString valor;
    QString conector;
    bool operator==(const FilaCriterio&) const = default;
};

// What the designer holds of a view.
struct DefinicionVista {
    QString tabla;
    QStringList campos;            // the selected fields, in order
    QList<FilaCriterio> criterios;
    QString campoOrden;            // empty: no order
    bool ascendente = true;
    bool pideFiltros = false;
    QString grupo;
    QString informacion;           // the I item as read back
    QString comentario;
    bool avanzada = false;
    QString consulta;              // the advanced query
};

struct ItemVista {
    QChar etiqueta;   // upper case
    QString valor;
};

// The text the designer stores. `fechaServidor` is the server's date and time
// already written as text.
QString CrearValorAux(const DefinicionVista& d, const QString& fechaServidor, const QString& usuario);

// The format has no escape: "@" would open an item anywhere, and "¦" would
// cut a field, a criterion or the order; a NUL ends the text for the server. Empty text when every value the
// designer stores reads back as it is, else the message naming the value.
QString ValidarTextosVista(const DefinicionVista& d);

// The items of a stored text by the reading rules: cut at every "@", pieces
// trimmed of blanks, empty ones skipped, the closing CR LF and blanks taken
// off each value.
QList<ItemVista> LeerItemsVista(const QString& texto);
// The whole definition as the designer's loader takes it.
DefinicionVista LeerDefinicionVista(const QString& texto);
// The first D item reads "SI".
bool PideFiltrosVista(const QString& texto);
// The C items joined by "¦".
QString CamposVista(const QString& texto);

// A criteria row cut from an F value; false when it does not cut into four.
bool CortarCriterio(const QString& valor, FilaCriterio& fila);

// Trimmed of blanks (spaces) only; tabs and line ends stay.
QString Recortar(const QString& texto);

// "FAV_" + name is the key of that name's favourite marker, so no view may
// be named so.
bool NombreChocaConFavorita(const QString& nombre);
// The start-up window's list entry that opens the designer: no view may be
// named so.
inline const QString kEntradaConfigurar = QStringLiteral("CONFIGURAR VISTA");
// Why `nombre` cannot name a saved view, whatever the database holds; empty
// when it can: not blank, not "FAV_"..., not the designer's entry, letters
// (of Windows-1252), digits, blanks and "_" only.
QString MotivoNombreVista(const QString& nombre);
bool NombreVistaValido(const QString& nombre);

}  // namespace audit
