#pragma once
// The lookup-mask file consultas.qxv: fixed records of 1202 bytes
// (Windows-1252, blank-filled), and what the start-up sets of the shared
// lookup object.
#include "startup/aviso_error.h"

#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace startup {

constexpr int kLargoTituloMascara = 100;
constexpr int kLargoTablaMascara = 100;
constexpr int kLargoCamposMascara = 500;
constexpr int kLargoFiltroMascara = 500;
constexpr int kLargoRegistroMascara = 1202;

struct RegistroMascaraConsulta {
    QString Titulo;
    QString Tabla;
    QString Campos;   // "|COL1|COL2|"
    QString Filtro;
};

// The record's 1202 bytes.
QByteArray CodificarMascara(const RegistroMascaraConsulta& r);
// A record read back: fields as stored (with their blank fill).
RegistroMascaraConsulta DecodificarMascara(const QByteArray& bytes);

// A field as the reader uses it: bytes 0 and 255 removed, blanks trimmed.
QString CampoMascaraLimpio(const QString& campo);

// Appends the eleven default masks after the whole records of the file,
// creating it; the file is replaced whole, the old one kept on a failure.
// False with `error` filled when the file cannot be written.
bool CrearMascaraConsultas(const QString& ruta, ErrorRutina* error = nullptr);

// The first record whose table (bytes 0 and 255 removed, trimmed) equals the
// trimmed name without regard to case; nullopt when none or unreadable.
std::optional<RegistroMascaraConsulta> BuscarMascaraConsulta(const QString& ruta, const QString& tabla);

// What the start-up sets of the shared lookup object. The lookup subsystem
// derives its object from this record and installs a maker for it, so the
// start-up configures the real object without knowing it.
struct ConfiguracionConsultas {
    ConfiguracionConsultas() = default;
    ConfiguracionConsultas(const ConfiguracionConsultas&) = default;
    ConfiguracionConsultas& operator=(const ConfiguracionConsultas&) = default;
    virtual ~ConfiguracionConsultas() = default;

    QString gConnString;
    bool gUsarMascarasConsultas = false;
    QString gRutaMascaraConsultas;
};
// Created on first use by the installed maker (a plain record without one).
ConfiguracionConsultas& gConsultas();
using FabricaConsultas = std::function<std::unique_ptr<ConfiguracionConsultas>()>;
void InstalarFabricaConsultas(FabricaConsultas fabrica);
// Replaces the shared object (the next gConsultas() returns `nuevo`).
void ReemplazarConsultas(std::unique_ptr<ConfiguracionConsultas> nuevo);

}  // namespace startup
