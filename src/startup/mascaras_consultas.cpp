/*
 * Maintains the query-mask file, made of fixed-width records holding a title, a table, fields and
 * a filter in Windows-1252, each record closed by CRLF. CrearMascaraConsultas writes the default
 * lookups and BuscarMascaraConsulta finds the record for a given table. The file's path and the
 * flag that says whether masks are used live in the ConfiguracionConsultas that gConsultas creates
 * on its first call, built by an installed factory when there is one.
 */
#include "startup/mascaras_consultas.h"

#include "platform/ui/archivo_provisional.h"
#include "platform/ui/textos.h"

#include <QFile>
#include <QFileInfo>

namespace startup {

namespace {

// Example: "ABC" in a field of 10 becomes "ABC" followed by seven spaces; a longer text is cut at
// the byte limit, so every record keeps its fixed size.
QByteArray Campo(const QString& texto, int largo) {
    QByteArray b = ui::AWindows1252(texto);
    if (b.size() > largo) b.truncate(largo);
    return b + QByteArray(largo - b.size(), ' ');
}

QString Texto(const QByteArray& bytes) {
    return ui::DesdeWindows1252(bytes);
}

struct Defecto {
    const char* titulo;
    const char* tabla;
    const char* campos;
};

// The family's default lookups.
constexpr Defecto kMascarasDefecto[] = {
    {"ARTICULOS", "V_MA_ARTICULOS", "|DESCRIPCION|IDARTICULO|"},
    {"CLIENTES", "VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|CONTACTO|"},
    {"PROVEEDORES", "VT_PROVEEDORES", "|RAZON_SOCIAL|CODIGO|"},
    {"CONTACTOS", "MA_CONTACTOS", "|Nombre_y_Apellido|Domicilio|Localidad|Telefono|"},
    {"VENDEDORES", "V_TA_VENDEDORES", "|NOMBRE|IDVENDEDOR|"},
    {"TECNICOS", "V_TA_TECNICOS", "|NOMBRE|IDTECNICO|"},
    {"MANTENIMIENTOS", "V_MA_MANTENIMIENTOS", "|DESCRIPCION|CODIGO|"},
    {"CUENTAS", "MA_CUENTAS", "|DESCRIPCION|CODIGO|"},
    {"TAREAS", "V_TA_Tareas  ", "|Descripcion|IdTarea| "},
    {"UnidadNegocio", "V_TA_UnidadNegocio", "|Descripcion|Codigo|"},
    {"DEPOSITO", "V_TA_DEPOSITO", "|Descripcion|IdDeposito|"},
};

}  // namespace

QString CampoMascaraLimpio(const QString& campo) {
    QString r = campo;
    r.remove(QChar(0));
    r.remove(QChar(0xFF));   // byte 255 of the code page
    return r.trimmed();
}

QByteArray CodificarMascara(const RegistroMascaraConsulta& r) {
    return Campo(r.Titulo, kLargoTituloMascara) + Campo(r.Tabla, kLargoTablaMascara) +
           Campo(r.Campos, kLargoCamposMascara) + Campo(r.Filtro, kLargoFiltroMascara) +
           QByteArray("\r\n", 2);
}

RegistroMascaraConsulta DecodificarMascara(const QByteArray& bytes) {
    RegistroMascaraConsulta r;
    r.Titulo = Texto(bytes.mid(0, kLargoTituloMascara));
    // Fields are read back from fixed offsets (100, 200, 700); their trailing padding stays and is
    // removed by CampoMascaraLimpio when a field is compared.
    r.Tabla = Texto(bytes.mid(100, kLargoTablaMascara));
    r.Campos = Texto(bytes.mid(200, kLargoCamposMascara));
    r.Filtro = Texto(bytes.mid(700, kLargoFiltroMascara));
    return r;
}

bool CrearMascaraConsultas(const QString& ruta, ErrorRutina* error) {
    const auto fallar = [&](const QString& motivo) {
        // The error is filled in only when the caller passed one; the return value alone reports
        // the failure.
        if (error) *error = {75, QStringLiteral("Error de acceso a la ruta o al archivo: ") + ruta + motivo,
                             QStringLiteral("CrearMascaraConsultas")};
        return false;
    };
    // The whole file is written anew and replaces the old one only when
    // complete: a start-up cut short never leaves a short list of masks.
    QByteArray contenido;
    if (QFile f(ruta); f.exists() && !QFileInfo(ruta).isDir()) {
        if (!f.open(QIODevice::ReadOnly)) return fallar(QString());
        contenido = f.readAll();
    }
    // Right after the last whole record, as the record number says.
    contenido.truncate((contenido.size() / kLargoRegistroMascara) * kLargoRegistroMascara);
    // The defaults are appended after whatever records were kept, so on an existing file they are
    // added again.
    for (const Defecto& d : kMascarasDefecto)
        contenido += CodificarMascara({QString::fromLatin1(d.titulo).trimmed(), QString::fromLatin1(d.tabla),
                                       QString::fromLatin1(d.campos).trimmed(), QString()});
    QString motivo;
    if (!ui::GrabarArchivo(ruta, contenido, &motivo))
        return fallar(QStringLiteral(" (") + motivo + QLatin1Char(')'));
    return true;
}

std::optional<RegistroMascaraConsulta> BuscarMascaraConsulta(const QString& ruta, const QString& tabla) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QString buscada = tabla.trimmed();
    for (;;) {
        const QByteArray bytes = f.read(kLargoRegistroMascara);
        // A read too short to reach the end of the table field, which starts at byte 100, ends the
        // search with no match.
        if (bytes.size() < kLargoTablaMascara + 100) return std::nullopt;
        RegistroMascaraConsulta r = DecodificarMascara(bytes);
        if (CampoMascaraLimpio(r.Tabla).compare(buscada, Qt::CaseInsensitive) == 0) return r;
        // A short last record is still compared once before the search stops.
        if (bytes.size() < kLargoRegistroMascara) return std::nullopt;
    }
}

namespace {
std::unique_ptr<ConfiguracionConsultas>& Instancia() {
    static std::unique_ptr<ConfiguracionConsultas> c;
    return c;
}
FabricaConsultas& Fabrica() {
    static FabricaConsultas f;
    return f;
}
}  // namespace

ConfiguracionConsultas& gConsultas() {
    std::unique_ptr<ConfiguracionConsultas>& c = Instancia();
    // The factory is used only when no configuration exists yet; without a factory a
    // default-constructed configuration is made.
    if (!c) c = Fabrica() ? Fabrica()() : std::make_unique<ConfiguracionConsultas>();
    return *c;
}

// Affects only the next creation: a configuration that already exists stays until
// ReemplazarConsultas replaces it.
void InstalarFabricaConsultas(FabricaConsultas fabrica) { Fabrica() = std::move(fabrica); }

// Passing null makes the next gConsultas call create a fresh configuration, through the factory if
// one is installed.
void ReemplazarConsultas(std::unique_ptr<ConfiguracionConsultas> nuevo) { Instancia() = std::move(nuevo); }

}  // namespace startup
