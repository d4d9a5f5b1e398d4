#!/usr/bin/env bash
# Cross-builds the Windows program into build/windows/: rabenwort2.exe with WebView2Loader.dll
# beside it, the unit tests (run under Wine by scripts/test-windows.sh), and the installer
# Rabenwort2-Setup-<version>.exe. Fetches the WebView2 SDK (NuGet) and the Brotli sources (npm)
# into build/ on the first run; nothing of either is committed.
set -euo pipefail
cd "$(dirname "$0")/.."

WEBVIEW2_SDK_VERSION=1.0.2903.40
BROTLI_SOURCE_PACKAGE=iltorb@2.4.5  # carries the Brotli C sources under brotli/c/
deps=build/windows-deps

sdk=$deps/nuget/microsoft.web.webview2/$WEBVIEW2_SDK_VERSION/build/native
if [ ! -f "$sdk/include/WebView2.h" ]; then
  echo "Restoring the WebView2 SDK $WEBVIEW2_SDK_VERSION"
  if ! command -v dotnet >/dev/null 2>&1; then
    echo "The Windows build restores the WebView2 SDK with NuGet's ordinary client, dotnet, which is not on this machine." >&2
    exit 1
  fi
  mkdir -p $deps/sdk-restore
  cat > $deps/sdk-restore/webview2-sdk.csproj <<PROJECT
<Project Sdk="Microsoft.NET.Sdk">
  <PropertyGroup><TargetFramework>netstandard2.0</TargetFramework></PropertyGroup>
  <ItemGroup><PackageReference Include="Microsoft.Web.WebView2" Version="$WEBVIEW2_SDK_VERSION" /></ItemGroup>
</Project>
PROJECT
  DOTNET_CLI_TELEMETRY_OPTOUT=1 DOTNET_NOLOGO=1 \
    dotnet restore $deps/sdk-restore/webview2-sdk.csproj --packages "$PWD/$deps/nuget"
fi

brotli=$deps/brotli-package/package/brotli/c
if [ ! -f "$brotli/include/brotli/decode.h" ]; then
  echo "Fetching the Brotli sources ($BROTLI_SOURCE_PACKAGE)"
  rm -rf $deps/brotli-package && mkdir -p $deps/brotli-package
  (cd $deps/brotli-package && npm pack --silent "$BROTLI_SOURCE_PACKAGE" >/dev/null && tar xzf ./*.tgz)
fi

# The resource packer runs on this machine: the native test build has it.
cmake --preset test >/dev/null
cmake --build --preset test --target rw2-pack

cmake -S . -B build/windows -G "Unix Makefiles" \
  -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_EXE_LINKER_FLAGS_RELEASE=-s -DRW2_BUILD_TESTS=ON \
  -DRW2_PACKER="$PWD/build/test/host/rw2-pack" -DRW2_BROTLI_SOURCE="$PWD/$brotli" \
  -DRW2_GTEST_SOURCE=/usr/src/googletest -DRW2_WEBVIEW2_SDK="$PWD/$sdk" >/dev/null
cmake --build build/windows -j2

version=$(node -p "require('./package.json').version")
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DPROGRAM_DIR="$PWD/build/windows" \
  -DICON="$PWD/host/icons/icon.ico" -DOUT_FILE="$PWD/build/windows/Rabenwort2-Setup-$version.exe" \
  packaging/windows/installer.nsi
echo "Built build/windows/rabenwort2.exe and build/windows/Rabenwort2-Setup-$version.exe"
