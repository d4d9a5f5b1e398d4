# Package groups shared by the Makefile targets.
# Build of the desktop host and its unit tests (ccache: the compiler cache of every build folder).
BUILD_PACKAGES="build-essential ccache cmake pkg-config libgtk-3-dev libwebkit2gtk-4.1-dev libbrotli-dev libgtest-dev libgmock-dev libbenchmark-dev libx11-dev libxext-dev libxtst-dev libxdamage-dev clang libclang-rt-14-dev"
# What the program needs at run time (sound, emoji and runic glyphs).
RUNTIME_PACKAGES="gstreamer1.0-plugins-good gstreamer1.0-pulseaudio fonts-noto-color-emoji fonts-noto-core fonts-dejavu-core"
# Browser and desktop tests (orca: the screen reader that listens to the real window; iproute2: ss,
# which shows that the inspector switches open no port; pulseaudio and pulseaudio-utils: a private
# sound server with a null sink whose monitor records what the program plays).
TEST_PACKAGES="chromium xvfb xauth iproute2 webkit2gtk-driver x11-utils dpkg-dev lintian appstream dbus-daemon dbus-bin at-spi2-core gir1.2-atspi-2.0 python3-gi orca pulseaudio pulseaudio-utils"
# The benchmark's contenders beside the game (`make bench`).
BENCH_PACKAGES="khangman qml-module-org-kde-newstuff"
# Regenerating artwork and sounds (outputs are committed, so only `make assets` needs these).
ASSET_PACKAGES="librsvg2-bin sox libsox-fmt-mp3 lame optipng imagemagick icoutils fonts-noto-core fonts-dejavu-core"
# The Windows cross-build, its installer and its checks under Wine (`make windows`, `make test`).
# The WebView2 SDK comes from NuGet through the dotnet client, which the machines bring along;
# python3 writes the stand-in runtime's interface stubs from the SDK header (test builds).
WINDOWS_PACKAGES="g++-mingw-w64-x86-64-posix binutils-mingw-w64-x86-64 wine wine64 nsis xvfb xdotool python3"
