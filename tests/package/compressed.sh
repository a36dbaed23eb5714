#!/usr/bin/env bash
# The page's precompressed copies hold what they are copies of: every FILE.gz and FILE.br in the
# page's folder unpacks to FILE byte for byte, and every file that compresses has both (a host
# that serves the copies as they are asked for would otherwise serve another file, or none).
#   compressed.sh PAGE-FOLDER
set -euo pipefail
site=$1
status=0
for file in "$site"/*.html "$site"/*.js "$site"/*.css "$site"/*.svg "$site"/*.wasm; do
    for copy in gz br; do
        tool=gzip
        [ $copy = br ] && tool=brotli
        if [ ! -f "$file.$copy" ]; then
            echo "FAIL - no $(basename "$file").$copy"
            status=1
        elif ! $tool -dc "$file.$copy" | cmp -s - "$file"; then
            echo "FAIL - $(basename "$file").$copy does not hold $(basename "$file") as it is"
            status=1
        fi
    done
done
[ $status -eq 0 ] && echo "compressed: every copy holds its file as it is"
exit $status
