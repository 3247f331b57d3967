/*
 * Thin readers over the database object. AbrirLectura opens a query and says whether it has a row;
 * the other two turn a column of the current row into text or an amount through kit::Texto.
 */
#include "printdata/lecturas.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "platform/ui/textos.h"

namespace printdata {

bool AbrirLectura(const QString& sql, ado::Recordset& rs) {
    db::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    // A closed recordset, or one at both BOF and EOF, which means no rows, gives false.
    return rs.State() != ado::adStateClosed && !(rs.Bof() && rs.Eof());
}

QString TextoCampo(const ado::Recordset& rs, const QString& campo) {
    return kit::Texto().ValorCampo(rs.Valor(campo));
}

double ImporteCampo(const ado::Recordset& rs, const QString& campo) {
    return kit::Texto().TextoAMoneda(TextoCampo(rs, campo));
}


}  // namespace printdata
