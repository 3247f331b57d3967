#include "printdata/lecturas.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"

namespace printdata {

bool AbrirLectura(const QString& sql, ado::Recordset& rs) {
    db::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    return rs.State() != ado::adStateClosed && !(rs.Bof() && rs.Eof());
}

QString TextoCampo(const ado::Recordset& rs, const QString& campo) {
    return kit::Texto().ValorCampo(rs.Valor(campo));
}

double ImporteCampo(const ado::Recordset& rs, const QString& campo) {
    return kit::Texto().TextoAMoneda(TextoCampo(rs, campo));
}

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

}  // namespace printdata
