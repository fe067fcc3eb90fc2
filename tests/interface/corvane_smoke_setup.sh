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

# The script lines that end the intro with a click and wait for the start window, in a 1024 x 768
# window. On a busy machine the intro may not be up yet for the first click and then plays to its
# end: the start window's title shows in either case, and a second click, on empty space there, ends
# an intro still showing.
start_window_lines() {
    printf '%s\n' idle "wait 3000" idle "click 512 384" idle "until 270 125 480 50 D6CCA4 2 40000" "wait 500" \
        idle "click 512 384" idle "until 270 125 480 50 D6CCA4 2 40000" idle
}

# The script lines from the program's start to the load dialog's name field, where the file or folder
# $1 is typed and entered.
typed_load_lines() {
    start_window_lines
    printf '%s\n' "click 377 396" idle "wait 500" idle "text $1" "key VK_RETURN" idle
}

# The script lines that leave a game in a 1024 x 768 window and end the program: the Game tab,
# "Leave Game", "Quit Corvane Ridge".
leave_and_quit_lines() {
    printf '%s\n' "click 181 165" idle "wait 300" idle "click 55 259" idle "wait 500" idle "click 628 409"
}

# Plays the script file $1 on the program with its resolution $2, killed after $3 seconds at the
# latest; the program's standard error is shown and kept in "$work/errors.txt". Fails unless the
# program ends by itself with code 0.
play_script() {
    local script=$1 resolution=$2 limit=$3 status=0 started=$SECONDS
    env -u CORVANE_BACKEND XDG_CONFIG_HOME="$work/config" CORVANE_INPUT_SCRIPT="$script" \
        timeout -s KILL "$limit" "$program" /resolution "$resolution" 2>"$work/errors.txt" || status=$?
    cat "$work/errors.txt" >&2
    echo "$(basename "$0" .sh): the program ran $((SECONDS - started)) s and ended with $status"
    [ "$status" -eq 0 ]
}

# The pictures the script took, each required, copied into the picture folder with the prefix $1:
# keep_pictures PREFIX NAME... (the names without ".png").
keep_pictures() {
    local prefix=$1 picture
    shift
    for picture in "$@"; do
        if [ ! -s "$work/$picture.png" ]; then
            echo "$(basename "$0" .sh): no $picture.png" >&2
            return 1
        fi
        cp "$work/$picture.png" "$pictures/$prefix$picture.png"
    done
}
