#!/usr/bin/env bash
# Installs the Debian package DEB as a user would and checks the installed program:
#   tools/package-test.sh DEB SAVE_HELPER
# First lintian checks the package as Debian would: any error or warning fails (a tag the
# package keeps on purpose is overridden inside it, with the reason). As root the package
# is installed with apt (which proves its dependencies are declared and available) and
# removed again at the end; otherwise it is unpacked into a temporary folder after a
# simulated apt install. Then, as an unprivileged user with a home of its
# own, the installed program prints its version, starts offscreen, creates its database
# in the user's data folder, and SAVE_HELPER saves a document there. The desktop file
# and the AppStream metadata are validated as installed, and the manual pages are checked
# against the commands' --help.
set -euo pipefail
deb=$(realpath "$1")
save_helper=$(realpath "$2")
app_id=com.example.shuohe.article
package=$(dpkg-deb -f "$deb" Package)
work=$(mktemp -d)
program_pid=
cleanup() {
  [[ -n "$program_pid" ]] && kill "$program_pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "package test: $*" >&2; exit 1; }

echo "== $deb"
echo "== lintian"
lintian --fail-on error,warning "$deb" || fail "lintian found errors or warnings"
depends=$(dpkg-deb -f "$deb" Depends)
for needed in libqt6widgets6 libqt6sql6-sqlite libqt6sql6-psql qt6-translations-l10n fonts-noto-cjk; do
  [[ "$depends" == *"$needed"* ]] || fail "Depends lacks $needed: $depends"
done

if [[ $(id -u) -eq 0 ]]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "$deb" >"$work/apt.log" 2>&1 \
    || { cat "$work/apt.log"; fail "apt-get install failed"; }
  trap 'dpkg -r "$package" >/dev/null 2>&1 || true; cleanup' EXIT
  root=
  run_as=(setpriv --reuid=nobody --regid=nogroup --clear-groups --)
  user=nobody
else
  apt-get install --simulate "$deb" >"$work/apt.log" 2>&1 || { cat "$work/apt.log"; fail "apt-get install --simulate failed"; }
  root=$work/root
  dpkg-deb -x "$deb" "$root"
  run_as=()
  user=$(id -un)
fi
files=$(dpkg-deb -c "$deb" | awk '{print $NF}' | sed 's|^\.||')
program=$root/usr/bin/article

echo "== installed files"
desktop-file-validate "$root/usr/share/applications/$app_id.desktop"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml"
for size in 16x16 24x24 32x32 48x48 64x64 128x128 256x256; do
  [[ -f "$root/usr/share/icons/hicolor/$size/apps/$app_id.png" ]] || fail "no $size icon"
done
[[ -f "$root/usr/share/icons/hicolor/scalable/apps/$app_id.svg" ]] || fail "no scalable icon"
[[ -f "$root/usr/share/article/manual/index.html" ]] || fail "no manual"
# The web service's unit is installed, and enabled by nothing in the package.
[[ -f "$root/usr/lib/systemd/system/article-web.service" ]] || fail "no unit of article-web"
dpkg-deb -e "$deb" "$work/control"
! grep -qs systemctl "$work/control"/post* || fail "the package enables a service"

echo "== the program as $user"
home=$work/home
mkdir -p "$home/runtime"
chmod 700 "$home/runtime"
if [[ -z "$root" ]]; then
  chmod 755 "$work"
  chown -R nobody:nogroup "$home"
fi
# Runs a command as the user. Called only in a subshell (in the background, in $(...), in a
# pipe), which it replaces: so a background start's $! is the program itself, and killing it
# leaves no program behind.
as_user() {
  exec "${run_as[@]}" env -i PATH=/usr/bin:/bin HOME="$home" XDG_DATA_HOME="$home/data" \
    XDG_CONFIG_HOME="$home/config" XDG_CACHE_HOME="$home/cache" XDG_RUNTIME_DIR="$home/runtime" \
    QT_QPA_PLATFORM=offscreen LANG=C.UTF-8 "$@"
}
version=$(as_user "$program" --version)
echo "$version"
[[ "$version" == "朔禾物品管理软件 "[0-9]* ]] || fail "unexpected version text: $version"

# Each command's manual page names every option its --help names, except Qt's own
# --help-all (the help with Qt's generic options), which the pages leave to Qt.
for command in article article-newdb article-web; do
  page=$root/usr/share/man/man1/$command.1.gz
  [[ -f "$page" ]] || fail "no manual page of $command"
  text=$(zcat "$page" | sed 's/\\-/-/g')
  help=$(as_user "$root/usr/bin/$command" --help) || fail "$command --help failed"
  for option in $(grep -o -- '--[a-z][a-z-]*' <<<"$help" | grep -v -x -- --help-all | sort -u); do
    [[ "$text" == *"$option"* ]] || fail "the manual page of $command lacks $option"
  done
done

database=$home/data/article/Data/db.edb
as_user "$program" --new-database >"$work/program.log" 2>&1 &
program_pid=$!
for _ in $(seq 60); do
  [[ -f "$database" ]] && break
  kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program ended at start"; }
  sleep 0.5
done
[[ -f "$database" ]] || { cat "$work/program.log"; fail "no database in the user's data folder"; }
sleep 2
kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program ended after creating its database"; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=
echo "database: $database"
as_user "$save_helper" "$database" | tee "$work/save.log"
grep -q "^purchase documents 1$" "$work/save.log" || fail "the document was not saved"
[[ ! -e "$root/usr/bin/Data" ]] || fail "the program wrote beside itself"

# Started again, the program opens that database and waits at its login window.
as_user "$program" >"$work/program.log" 2>&1 &
program_pid=$!
sleep 3
kill -0 "$program_pid" 2>/dev/null || { cat "$work/program.log"; fail "the program ended at its second start"; }
kill "$program_pid"
wait "$program_pid" 2>/dev/null || true
program_pid=

if [[ -z "$root" ]]; then
  echo "== removing $package"
  dpkg -r "$package" >/dev/null
  while read -r file; do
    if [[ -f "$file" ]]; then fail "left after removal: $file"; fi
  done <<<"$files"
fi
echo "package test: passed"
