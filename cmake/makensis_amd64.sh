#!/bin/sh
# makensis making a 64-bit installer: the target is chosen before the script's first line, where
# CPack's own script would choose it too late.
exec makensis "-XTarget amd64-unicode" "$@"
