; sample
*DIAG, diagonal
45, 0,0, 0,3
*DASH
0,0,0,0,6,3,-1.5,,4
*NAN
nan,inf,1e999,0,1,nan,-inf
