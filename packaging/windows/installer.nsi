; The Windows installer: per user, no administrator rights, a Start-menu entry and an
; uninstaller; /S installs and uninstalls silently. scripts/windows.sh passes VERSION,
; PROGRAM_DIR (rabenwort2.exe and WebView2Loader.dll), ICON and OUT_FILE.
Unicode true
Target amd64-unicode
SetCompressor /SOLID lzma

!define PRODUCT "Rabenwort 2 – Nebelfjord"
!define IDENTIFIER "com.nebelfjord.rabenwort2"
!define UNINSTALL_KEY "Software\Microsoft\Windows\CurrentVersion\Uninstall\${IDENTIFIER}"
!define SHORTCUT "$SMPROGRAMS\${PRODUCT}.lnk"

Name "${PRODUCT}"
OutFile "${OUT_FILE}"
Icon "${ICON}"
UninstallIcon "${ICON}"
RequestExecutionLevel user
InstallDir "$LOCALAPPDATA\Programs\Rabenwort 2"
InstallDirRegKey HKCU "${UNINSTALL_KEY}" "InstallLocation"
ShowInstDetails nevershow
ShowUninstDetails nevershow

VIProductVersion "${VERSION}.0"
VIAddVersionKey /LANG=0 "ProductName" "${PRODUCT}"
VIAddVersionKey /LANG=0 "FileDescription" "${PRODUCT} – Installation"
VIAddVersionKey /LANG=0 "CompanyName" "nebelfjord"
VIAddVersionKey /LANG=0 "FileVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "ProductVersion" "${VERSION}"
VIAddVersionKey /LANG=0 "LegalCopyright" "nebelfjord"

LoadLanguageFile "${NSISDIR}\Contrib\Language files\German.nlf"

!include "FileFunc.nsh"

; A file of a game that is running cannot be replaced, but it can be renamed: it is moved
; aside as <name>.old, the new one takes its place, the game runs on from the old file until
; it is closed, and its next start is the new version. Leftovers of an earlier update go first.
; A file that can be neither replaced nor moved ends the install with exit code 2 and says so,
; instead of reporting success for an update that did nothing.
!macro PutFile NAME
  Delete "$INSTDIR\${NAME}.old"
  ClearErrors
  Delete "$INSTDIR\${NAME}"
  IfErrors 0 +2
    Rename "$INSTDIR\${NAME}" "$INSTDIR\${NAME}.old"
  ClearErrors
  File "${PROGRAM_DIR}\${NAME}"
  IfErrors 0 +4
    SetErrorLevel 2
    MessageBox MB_OK|MB_ICONSTOP "${NAME} kann nicht ersetzt werden. Beende Rabenwort 2 und installiere noch einmal." /SD IDOK
    Abort
!macroend

Page directory
Page instfiles
UninstPage uninstConfirm
UninstPage instfiles

Section
  SetShellVarContext current
  SetOutPath "$INSTDIR"
  !insertmacro PutFile rabenwort2.exe
  !insertmacro PutFile WebView2Loader.dll
  WriteUninstaller "$INSTDIR\Uninstall.exe"
  CreateShortcut "${SHORTCUT}" "$INSTDIR\rabenwort2.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayName" "${PRODUCT}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayVersion" "${VERSION}"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "Publisher" "nebelfjord"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "DisplayIcon" "$INSTDIR\rabenwort2.exe"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "InstallLocation" "$INSTDIR"
  WriteRegStr HKCU "${UNINSTALL_KEY}" "UninstallString" '"$INSTDIR\Uninstall.exe"'
  WriteRegStr HKCU "${UNINSTALL_KEY}" "QuietUninstallString" '"$INSTDIR\Uninstall.exe" /S'
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoModify" 1
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "NoRepair" 1
  ; the size the system's list of programs shows, in KiB
  ${GetSize} "$INSTDIR" "/S=0K" $0 $1 $2
  IntFmt $0 "0x%08X" $0
  WriteRegDWORD HKCU "${UNINSTALL_KEY}" "EstimatedSize" "$0"
SectionEnd

; Asked at the end of an install with its pages; a silent install starts nothing.
Function .onInstSuccess
  IfSilent done
  MessageBox MB_YESNO|MB_ICONQUESTION "Rabenwort 2 ist installiert. Jetzt spielen?" IDNO done
  Exec '"$INSTDIR\rabenwort2.exe"'
  done:
FunctionEnd

; The player's profile (settings and highscores) stays: it is theirs, not the program's.
Section "Uninstall"
  SetShellVarContext current
  Delete "${SHORTCUT}"
  Delete "$INSTDIR\rabenwort2.exe"
  Delete "$INSTDIR\WebView2Loader.dll"
  ; left by an update while the game ran; still running now: gone at the next restart
  Delete /REBOOTOK "$INSTDIR\rabenwort2.exe.old"
  Delete /REBOOTOK "$INSTDIR\WebView2Loader.dll.old"
  Delete "$INSTDIR\Uninstall.exe"
  RMDir /REBOOTOK "$INSTDIR"
  ; the folder for per-user programs, when this program was its only one
  RMDir "$LOCALAPPDATA\Programs"
  DeleteRegKey HKCU "${UNINSTALL_KEY}"
SectionEnd
