#!/bin/sh
# Measures every clip under assets/Audio (or the folder given) with sox and fails when they
# would not sound right together:
#   - a peak at or above -1 dBFS (the decoder's overshoot would clip);
#   - an effect whose loudest 50 ms (RMS) lies more than EFFECT_SPREAD dB from the median of
#     the effects (clips of SOFT_CLIPS may sit up to SOFT_BELOW dB under it);
#   - music (music_*) whose average level is not MUSIC_BELOW_MIN..MUSIC_BELOW_MAX dB under the
#     effects' median, or whose end does not meet its start (the loop would click).
# Needs sox (with Ogg Vorbis). Prints one line per clip; exit status 1 on any fault.
set -eu

DIR=${1:-$(dirname "$0")/../../assets/Audio}
EFFECT_SPREAD=3.5        # dB either side of the effects' median
SOFT_CLIPS="button wheel_tick"
SOFT_BELOW=6.0           # the interface pops may be this much quieter, never louder
MUSIC_BELOW_MIN=4.0      # the music sits under the effects by at least this ...
MUSIC_BELOW_MAX=14.0     # ... and at most this
PEAK_LIMIT=-1.0          # dBFS

command -v sox >/dev/null || { echo "check_loudness: sox is not installed" >&2; exit 2; }

# name kind peak_db loud_db seam_ok, one line per clip.
measure() {
    for f in "$DIR"/*.ogg "$DIR"/*.wav; do
        [ -e "$f" ] || continue
        name=$(basename "$f"); name=${name%.*}
        peak=$(sox "$f" -n stats 2>&1 | awk '/^Pk lev dB/ {print $NF}')
        case $name in
        music_*)
            loud=$(sox "$f" -n stats 2>&1 | awk '/^RMS lev dB/ {print $NF}')
            # The seam: the step from the last sample to the first against the largest step
            # between neighbours in the 10 ms either side of it.
            seam=$(sox "$f" -c 1 -t dat - | awk -v r="$(sox --i -r "$f")" '!/^;/ {v[n++]=$2}
                END {w=int(r*0.01); big=0
                     for (i=1; i<w && i<n; i++) {d=v[i]-v[i-1]; if (d<0) d=-d; if (d>big) big=d
                                                 d=v[n-i]-v[n-i-1]; if (d<0) d=-d; if (d>big) big=d}
                     d=v[n-1]-v[0]; if (d<0) d=-d; print (d <= 1.5*big + 0.002 ? "ok" : "click")}')
            echo "$name music $peak $loud $seam"
            ;;
        *)
            rate=$(sox --i -r "$f")
            loud=$(sox "$f" -c 1 -t dat - | awk -v w="$(awk -v r="$rate" 'BEGIN {print int(r * 0.05)}')" '
                !/^;/ {s[n++]=$2*$2}
                END {if (w>n) w=n; if (w<1) {print -120; exit}; step=int(w/2); if (step<1) step=1; best=0
                     for (i=0; i+w<=n; i+=step) {t=0; for (j=i; j<i+w; j++) t+=s[j]; if (t>best) best=t}
                     m=best/w; print (m>0 ? 10*log(m)/log(10) : -120)}')
            echo "$name effect $peak $loud -"
            ;;
        esac
    done
}

measure | awk -v spread="$EFFECT_SPREAD" -v soft="$SOFT_CLIPS" -v softBelow="$SOFT_BELOW" \
    -v mmin="$MUSIC_BELOW_MIN" -v mmax="$MUSIC_BELOW_MAX" -v plimit="$PEAK_LIMIT" '
function sort(a, n,   i, j, t) { for (i = 1; i < n; i++) for (j = i; j > 0 && a[j-1] > a[j]; j--) { t = a[j]; a[j] = a[j-1]; a[j-1] = t } }
BEGIN { split(soft, s, " "); for (i in s) isSoft[s[i]] = 1 }
{ name[NR] = $1; kind[NR] = $2; peak[NR] = $3 + 0; loud[NR] = $4 + 0; seam[NR] = $5
  if ($2 == "effect" && !($1 in isSoft)) e[ne++] = $4 + 0 }
END {
    if (ne == 0) { print "check_loudness: no effects found"; exit 1 }
    sort(e, ne); median = (ne % 2) ? e[int(ne/2)] : (e[ne/2-1] + e[ne/2]) / 2
    printf "effects median loudness %.1f dB (loudest 50 ms RMS)\n", median
    bad = 0
    for (i = 1; i <= NR; i++) {
        why = ""
        if (peak[i] >= plimit) why = why sprintf(" peak %.1f dB", peak[i])
        if (kind[i] == "effect") {
            d = loud[i] - median
            lo = (name[i] in isSoft) ? -(spread + softBelow) : -spread
            hi = (name[i] in isSoft) ? 0 : spread
            if (d < lo || d > hi) why = why sprintf(" loudness %+.1f dB from the median", d)
        } else {
            below = median - loud[i]
            if (below < mmin || below > mmax) why = why sprintf(" %.1f dB under the effects", below)
            if (seam[i] != "ok") why = why " the loop clicks"
        }
        printf "%-22s %-6s peak %6.1f  loud %6.1f  %s\n", name[i], kind[i], peak[i], loud[i], why == "" ? "ok" : "FAULT:" why
        if (why != "") bad = 1
    }
    exit bad
}'
