# Sourced by the bench scripts that run the game with a user folder of its own.
#
# returning_player BINARY USER_DIR: makes USER_DIR a returning player's, the
# consent answered once by a short headless run that taps it away, so no card
# covers the screens a bench measures. The taps go in a file beside the folder
# (USER_DIR.consent.txt), not in it.
returning_player() {
    local binary="$1" user="${2%/}"
    printf '5.6 tap 918 1406\n6.0 tap 540 1575\n' >"$user.consent.txt"
    "$binary" --headless --user-dir "$user" --input "$user.consent.txt" --seconds 7.7 >/dev/null 2>&1
}

# median: the median of the numbers on standard input, one a line (the lower
# middle of an even count); nothing for no numbers.
median() { sort -n | awk '{a[NR]=$1} END {if (NR > 0) print a[int((NR+1)/2)]}'; }
