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
echo "Compilando vqauditoria..." >&2
cmake --build build --target vqauditoria vqdemo
HOME_DEMO="$PWD/.demo"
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
