#!/usr/bin/env bash
# Starts the program on the demo database (created on first use).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
# The first build takes minutes: its progress shows; later runs rebuild only what changed.
if [ ! -f build/build.ninja ]; then
  echo "Configurando la compilación en build/..." >&2
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
echo "Compilando vqauditoria y las herramientas de la demo..." >&2
./scripts/compilar.sh vq_programas
HOME_DEMO="$PWD/.demo"
# A demo made by an older build may lack tables and views the program now
# reads: it is made again, and the old database kept beside it.
if [ -f "$HOME_DEMO/DEMO.sqlite" ] && ! ./build/vqdemo --carpeta "$HOME_DEMO" --vigente; then
  echo "La demo fue creada por una versión anterior: se crea de nuevo (la anterior queda en $HOME_DEMO/anterior/)." >&2
  rm -rf "$HOME_DEMO/anterior" && mkdir -p "$HOME_DEMO/anterior"
  for f in "$HOME_DEMO"/*.sqlite "$HOME_DEMO"/*.sqlite-wal "$HOME_DEMO"/*.sqlite-shm; do
    if [ -f "$f" ]; then mv "$f" "$HOME_DEMO/anterior/"; fi
  done
fi
if [ ! -f "$HOME_DEMO/DEMO.sqlite" ]; then
  ./build/vqdemo --carpeta "$HOME_DEMO" --audit-rows "${VQ_AUDIT_ROWS:-50000}"
fi
# The report layouts follow the source tree, also in a demo folder made before.
cp demo/reports/*.rpt "$HOME_DEMO/"
export VQ_HOME="$HOME_DEMO"
if [ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
  echo "Sin pantalla gráfica: se carga la ventana sin mostrarla, se informa lo cargado y se sale." >&2
  export QT_QPA_PLATFORM=offscreen VQ_CERRAR_TRAS_CARGA=1
fi
PARAMS="${VQ_PARAMETROS:-@Server=PC/sqlite:1433; @DbName=DEMO; @Usuario=ADMINISTRADOR; @Password=admin; @Caja=1;}"
exec ./build/vqauditoria "$PARAMS" "$@"
