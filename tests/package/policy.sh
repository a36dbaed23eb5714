#!/usr/bin/env bash
# The page's content policy is said once (page/content-security-policy.txt), and stands as it is
# where it is used: in the page's own <meta>, and in the header lines docs/building.md gives for
# each kind of host (nginx, Apache, a static host's _headers), each with what only a header can
# say.
#   policy.sh SOURCE_DIR PAGE_FOLDER
set -euo pipefail
source=$1
site=$2
policy=$(head -n 1 "$source/page/content-security-policy.txt")
status=0
if ! grep -qF "<meta http-equiv=\"Content-Security-Policy\" content=\"$policy\">" "$site/index.html"; then
    echo "FAIL - the page's index.html does not carry the policy"
    status=1
fi
header="$policy; frame-ancestors 'none'"
for host in nginx Apache _headers; do
    section=$(awk -v host="$host" '/^```/ { inside = !inside; if (inside) { block = "" } else if (block ~ host) { print block } ; next } inside { block = block $0 "\n" }' "$source/docs/building.md")
    if ! grep -qF "$header" <<<"$section" || ! grep -q nosniff <<<"$section" || ! grep -q no-referrer <<<"$section"; then
        echo "FAIL - docs/building.md gives no $host lines with the policy, nosniff and no-referrer"
        status=1
    fi
done
[ $status -eq 0 ] && echo "policy: the page and the docs carry the same content policy"
exit $status
