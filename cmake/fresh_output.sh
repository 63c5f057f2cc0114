#!/bin/sh
# The compiler launcher of the precompiled headers: removes the header's old
# output before it is made again. Beside an old output, ccache takes the new
# compile for one that uses it and hashes the old bytes, so every rebuild
# would give a new key; without it the key depends only on the sources and
# flags, and every clone takes the same bytes from the cache. GCC does not
# write the same bytes twice, and the objects that use a header are found in
# the cache only with the bytes they were compiled with.
previous=
for argument in "$@"; do
  if [ "$previous" = "-o" ]; then
    rm -f "$argument"
  fi
  previous=$argument
done
exec "$@"
