/*
 * Classifies chart-of-accounts rows by their payment-method code and looks up the retention and
 * discount accounts. Each public test first finds the account's row, by Codigo or by
 * CodigoOpcional in an order the test picks (Fila or ExisteCuenta). It then reads the trimmed
 * Descripcion and compares MedioDePago, without regard to case, against the kinds the test
 * accepts. TestCodigo leaves the caller's code alone, while TestOpcional overwrites it with the
 * code of the row found. Each call opens its own recordset, and nothing is kept between calls.
 */
#include "printdata/recibo_cuentas.h"

#include "printdata/lecturas.h"
#include "printdata/tabla_trabajo.h"

#include "db/db_dll.h"
#include "startup/configuracion.h"
#include "platform/ui/textos.h"

#include <initializer_list>

namespace printdata {

namespace {

QString Recortado(const ado::Recordset& rs, const QString& campo) { return TextoCampo(rs, campo).trimmed(); }

// Compares against each code in turn without regard to case; an empty list matches nothing.
bool EnLista(const QString& valor, std::initializer_list<const char*> codigos) {
    for (const char* c : codigos)
        if (ui::IgualSinMayusculas(valor, QLatin1String(c))) return true;
    return false;
}

// The account row whose trimmed column equals the trimmed code.
bool BuscarPor(const QString& columna, const QString& codigo, ado::Recordset& rs) {
    // The account counts as found only when the lookup succeeds and leaves rs open on a row.
    return db::gDB().ExisteEnTabla(QStringLiteral("ma_cuentas"), codigo, columna, &rs, QVariant(8), QString(), true) &&
           rs.State() != ado::adStateClosed && !rs.Eof();
}

enum class Orden { CodigoPrimero, OpcionalPrimero, OpcionalLuegoCodigoAunVacio };

// The row of the account: by the first code when it is not empty, else by the
// other one unless it is blank.
bool Fila(Orden orden, const QString& opcional, const QString& codigo, ado::Recordset& rs) {
    const QString kCodigo = QStringLiteral("Codigo"), kOpcional = QStringLiteral("CodigoOpcional");
    // CodigoPrimero with a non-empty code searches only by Codigo, even when that finds nothing,
    // and a code of spaces counts as non-empty. OpcionalLuegoCodigoAunVacio falls back to Codigo
    // even when Codigo is empty.
    switch (orden) {
    case Orden::CodigoPrimero:
        if (!codigo.isEmpty()) return BuscarPor(kCodigo, codigo, rs);
        return !opcional.trimmed().isEmpty() && BuscarPor(kOpcional, opcional, rs);
    case Orden::OpcionalPrimero:
        if (!opcional.isEmpty()) return BuscarPor(kOpcional, opcional, rs);
        return !codigo.trimmed().isEmpty() && BuscarPor(kCodigo, codigo, rs);
    case Orden::OpcionalLuegoCodigoAunVacio:
        if (!opcional.isEmpty()) return BuscarPor(kOpcional, opcional, rs);
        return BuscarPor(kCodigo, codigo, rs);
    }
    // Reached only for a value outside the enumeration.
    return false;
}

bool MedioEs(const ado::Recordset& rs, std::initializer_list<const char*> medios) {
    return EnLista(Recortado(rs, QStringLiteral("MedioDePago")), medios);
}

QString VerCuentaRet(const QString& codigo, const char* medio) {
    // An empty code returns the empty text without a query. Otherwise the code comes back as
    // given, untrimmed, when the read of an account with that code and medium succeeds.
    if (codigo.isEmpty()) return QString();
    ado::Recordset rs;
    const bool hay = AbrirLectura(QStringLiteral("select * from ma_cuentas where codigo = ") + LiteralTexto(codigo) +
                                      QStringLiteral(" and MedioDePago = '") + QLatin1String(medio) +
                                      QLatin1Char('\''),
                                  rs);
    return hay ? codigo : QString();
}

// A test by Codigo first, whose found code is not handed back.
bool TestCodigo(const QString& opcional, QString& descripcion, const QString& codigo,
                std::initializer_list<const char*> medios) {
    ado::Recordset rs;
    // Descripcion is written only when a row is found; on a miss it keeps its previous value.
    if (!Fila(Orden::CodigoPrimero, opcional, codigo, rs)) return false;
    descripcion = Recortado(rs, QStringLiteral("Descripcion"));
    return MedioEs(rs, medios);
}

// A test by CodigoOpcional first that hands back the account's code.
bool TestOpcional(Orden orden, const QString& opcional, QString& codigo, QString& descripcion,
                  std::initializer_list<const char*> medios, bool chequeBanco = false) {
    ado::Recordset rs;
    if (!Fila(orden, opcional, codigo, rs)) return false;
    descripcion = Recortado(rs, QStringLiteral("Descripcion"));
    // Codigo and descripcion are written before the medium and TipoVista tests, so a false result
    // can still change them.
    codigo = Recortado(rs, QStringLiteral("Codigo"));
    if (chequeBanco && !ui::IgualSinMayusculas(Recortado(rs, QStringLiteral("TipoVista")), QStringLiteral("BC"))) return false;
    return MedioEs(rs, medios);
}

}  // namespace

CuentasIVA CuentaIVADF(bool EsCobranza) {
    CuentasIVA c;
    ado::Recordset rs;
    // When the table cannot be read, only the discount account is set, from the obtained-discounts
    // setting, whatever EsCobranza says; the retention accounts stay empty.
    if (!AbrirLectura(QStringLiteral("SELECT * FROM TA_CUENTASIVA with(nolock)  "), rs)) {
        c.descuento = startup::Cfg(QStringLiteral("CuentaDesCuentosObtenidos"));
        return c;
    }
    const QString p = EsCobranza ? QStringLiteral("CB_") : QStringLiteral("PG_");
    // Columns carry the CB_ prefix for receipts and PG_ for payments, read from the first row
    // only. An empty prefixed column falls back to the shared one; for example, a receipt with an
    // empty CB_RETIVA takes CFI_RETPERC.
    auto conReserva = [&](const QString& columna, const QString& reserva) {
        const QString v = Recortado(rs, p + columna);
        return v.isEmpty() ? Recortado(rs, reserva) : v;
    };
    c.retIVA = conReserva(QStringLiteral("RETIVA"), QStringLiteral("CFI_RETPERC"));
    c.retGan = conReserva(QStringLiteral("RETGAN"), QStringLiteral("CFI_RETIGAN"));
    c.retIB = conReserva(QStringLiteral("RETIB"), QStringLiteral("CFI_RETIBTOS"));
    c.descuento = Recortado(rs, p + QStringLiteral("DESCUENTO"));
    // An empty discount column falls back to the setting for receipts' granted discounts or
    // payments' obtained discounts.
    if (c.descuento.isEmpty())
        c.descuento = startup::Cfg(EsCobranza ? QStringLiteral("CuentaDesCuentosOtorgados")
                                              : QStringLiteral("CuentaDesCuentosObtenidos"));
    return c;
}

bool ExisteCuenta(QString& Codigo, ado::Recordset* Rs, bool SoloLectura, bool& PorCodigoOpcional) {
    ado::Recordset propio;
    // Without Rs, a local recordset is used and dropped on return.
    ado::Recordset& rs = Rs ? *Rs : propio;
    auto abrir = [&](bool porOpcional) {
        const QString sql = (porOpcional ? QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE CodigoOpcional =  ")
                                         : QStringLiteral("SELECT * FROM MA_CUENTAS  with(nolock)  WHERE Codigo =  ")) +
                            LiteralTexto(Codigo);
        // Read-only lookups open forward-only. Others open dynamic with optimistic locking, so the
        // caller can edit the row left in Rs.
        if (SoloLectura)
            db::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        else
            db::gDB().AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
        return rs.State() != ado::adStateClosed && !rs.Bof() && !rs.Eof();
    };
    // A hit on the first column replaces Codigo with the row's Codigo, untrimmed.
    if (abrir(PorCodigoOpcional)) {
        Codigo = TextoCampo(rs, QStringLiteral("Codigo"));
        return true;
    }
    if (!abrir(!PorCodigoOpcional)) return false;
    // After a miss by Codigo and a hit by CodigoOpcional, the flag turns true and Codigo takes the
    // row's code. After a miss by CodigoOpcional and a hit by Codigo, the flag stays true and
    // Codigo keeps the text that matched.
    if (!PorCodigoOpcional) {
        PorCodigoOpcional = true;
        Codigo = TextoCampo(rs, QStringLiteral("Codigo"));
    }
    return true;
}

bool EsCuentaEfectivoORetencion(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    // Descripcion is cleared first, so any miss here leaves it empty, unlike the tests that go
    // through TestCodigo.
    Descripcion.clear();
    std::initializer_list<const char*> medios = {"EF", "RI", "RG", "RB", "RO"};
    // With a code, the row is sought by Codigo only. Without one, ExisteCuenta tries the trimmed
    // alternative code as CodigoOpcional first and then as Codigo, read-only.
    if (!Codigo.isEmpty()) return TestCodigo(CodigoOpcional, Descripcion, Codigo, medios);
    if (CodigoOpcional.trimmed().isEmpty()) return false;
    ado::Recordset rs;
    QString codigo = CodigoOpcional.trimmed();
    bool porOpcional = true;
    if (!ExisteCuenta(codigo, &rs, true, porOpcional)) return false;
    Descripcion = Recortado(rs, QStringLiteral("Descripcion"));
    return MedioEs(rs, medios);
}

bool EsCuentaCheque(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    return TestCodigo(CodigoOpcional, Descripcion, Codigo, {"CH"});
}

bool EsCuentaTarjeta(const QString& CodigoOpcional, QString& Descripcion, const QString& Codigo) {
    return TestCodigo(CodigoOpcional, Descripcion, Codigo, {"TJ"});
}

// Besides the CH medium, the account's TipoVista must be BC, and Codigo receives the account's
// trimmed code.
bool EsCuentaChequeBanco(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion) {
    return TestOpcional(Orden::OpcionalPrimero, CodigoOpcional, Codigo, Descripcion, {"CH"}, true);
}

bool EsCuentaMedioDB(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion) {
    return TestOpcional(Orden::OpcionalPrimero, CodigoOpcional, Codigo, Descripcion, {"DB"});
}

bool EsCuentaMedioDC(const QString& CodigoOpcional, QString& Codigo, QString& Descripcion) {
    // Unlike the DB test, an empty alternative code still searches by Codigo, even when Codigo is
    // empty.
    return TestOpcional(Orden::OpcionalLuegoCodigoAunVacio, CodigoOpcional, Codigo, Descripcion, {"DC"});
}

// Each wrapper accepts one of the medium codes that EsCuentaEfectivoORetencion accepts besides EF.
QString VerCuentaRetIVA(const QString& Codigo) { return VerCuentaRet(Codigo, "RI"); }
QString VerCuentaRetGanancias(const QString& Codigo) { return VerCuentaRet(Codigo, "RG"); }
QString VerCuentaRetIBrutos(const QString& Codigo) { return VerCuentaRet(Codigo, "RB"); }
QString VerCuentaRetOtra(const QString& Codigo) { return VerCuentaRet(Codigo, "RO"); }

}  // namespace printdata
