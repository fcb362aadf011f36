#!/usr/bin/env bash
# A print queue for the printing tests. Sourced by test.sh:
#   vellora_cups_start   starts a CUPS daemon when none answers and adds the queue
#                        VelloraTestPDF on the cups-pdf backend; exports VELLORA_CUPS_QUEUE and
#                        VELLORA_CUPS_OUT (the folder the queue writes its PDF files into)
#   vellora_cups_stop    removes what vellora_cups_start added (the queue, when it was new, and
#                        the output folder) and stops the daemon it started, by its process id
# Needs root (or the lpadmin group) and the packages cups, cups-client, printer-driver-cups-pdf.
# VELLORA_KEEP_CUPS_OUT=1 keeps the printed PDF files for a look afterwards.

VELLORA_CUPS_QUEUE=VelloraTestPDF
VELLORA_CUPSD_PID=
VELLORA_CUPS_ADDED_QUEUE=
VELLORA_CUPS_CONF=/etc/cups/cups-pdf-$VELLORA_CUPS_QUEUE.conf

vellora_cups_answers() {
    lpstat -r 2>/dev/null | grep -q 'is running'
}

vellora_cups_start() {
    if ! command -v lpadmin >/dev/null || [ ! -x /usr/sbin/cupsd ] ||
        [ ! -e /usr/lib/cups/backend/cups-pdf ]; then
        echo "CUPS tests: cups, cups-client or printer-driver-cups-pdf is missing" >&2
        return 1
    fi
    if ! vellora_cups_answers; then
        mkdir -p /run/cups
        /usr/sbin/cupsd -f >/dev/null 2>&1 &
        VELLORA_CUPSD_PID=$!
        local tries=0
        until vellora_cups_answers; do
            tries=$((tries + 1))
            if [ $tries -gt 100 ] || ! kill -0 "$VELLORA_CUPSD_PID" 2>/dev/null; then
                echo "CUPS tests: cupsd did not start" >&2
                vellora_cups_stop
                return 1
            fi
            sleep 0.1
        done
    fi

    VELLORA_CUPS_OUT=$(mktemp -d /tmp/vellora-cups-pdf.XXXXXX)
    chmod 1777 "$VELLORA_CUPS_OUT"
    # Every job gets its own file: the job number comes before the title.
    printf 'Out %s\nLabel 2\nTitlePref 1\nGrp lpadmin\n' "$VELLORA_CUPS_OUT" >"$VELLORA_CUPS_CONF"
    if ! lpstat -p "$VELLORA_CUPS_QUEUE" >/dev/null 2>&1; then
        VELLORA_CUPS_ADDED_QUEUE=1
    fi
    # The pdftocairo renderer keeps the pages' text readable (pdftotext) through the PostScript
    # step; the default one loses it.
    if ! lpadmin -p "$VELLORA_CUPS_QUEUE" -v "cups-pdf:/$VELLORA_CUPS_QUEUE" -E \
        -P /usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd -o pdftops-renderer-default=pdftocairo; then
        echo "CUPS tests: could not add the queue $VELLORA_CUPS_QUEUE" >&2
        vellora_cups_stop
        return 1
    fi
    export VELLORA_CUPS_QUEUE VELLORA_CUPS_OUT
    echo "CUPS tests: queue $VELLORA_CUPS_QUEUE writes into $VELLORA_CUPS_OUT" \
        "${VELLORA_CUPSD_PID:+(cupsd $VELLORA_CUPSD_PID started for the tests)}"
}

vellora_cups_stop() {
    if [ -n "$VELLORA_CUPS_ADDED_QUEUE" ]; then
        lpadmin -x "$VELLORA_CUPS_QUEUE" 2>/dev/null || true
        rm -f "$VELLORA_CUPS_CONF"
        VELLORA_CUPS_ADDED_QUEUE=
    fi
    if [ -n "${VELLORA_CUPS_OUT:-}" ] && [ -z "${VELLORA_KEEP_CUPS_OUT:-}" ]; then
        rm -rf "$VELLORA_CUPS_OUT"
    fi
    if [ -n "$VELLORA_CUPSD_PID" ]; then
        kill "$VELLORA_CUPSD_PID" 2>/dev/null || true
        wait "$VELLORA_CUPSD_PID" 2>/dev/null || true
        VELLORA_CUPSD_PID=
    fi
}
