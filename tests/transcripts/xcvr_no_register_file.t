# nebu
# A transceiver slave whose register file cannot be opened, or has a malformed line, is not
# created; the reader's report is told once more by the creation, an abort once.
$ nebu --data-dir xcvr_noregs -e "initialize 0 2 0" -e "initialize 0 2 1"
\> initialize 0 2 0
message 256: Unable to open OrvNebu register file: xcvr_noregs/none.csv
message 256: Unable to open OrvNebu register file: xcvr_noregs/none.csv
message 32768: Orv abort command
rc=0x80000000
\> initialize 0 2 1
message 512: Unable to parse file: xcvr_noregs/orvnebu_directory.csv line:2: 0x44,1,1,none.csv,,\n
message 256: Orv abort command
message 32768: Orv abort command
rc=0x80000000
[exit 1]
# exit 0
