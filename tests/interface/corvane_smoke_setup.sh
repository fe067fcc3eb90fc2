# Sourced by the game program's smoke scripts with their two arguments (the program and the picture
# folder): a throw-away work folder, removed at exit, whose settings count the survey as sent, so no
# survey program is started at the end.
program=$1
pictures=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

settings="$work/config/Quillon Works"
mkdir -p "$settings" "$pictures"
printf '[Feedback]\nSent=1\n' >"$settings/Corvane Ridge.ini"
