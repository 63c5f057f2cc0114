;; Vialtro hatch patterns
;; Angle, origin x, origin y, shift along, distance across [, dash, gap ...]
;; in drawing units; dashes > 0, dots 0, gaps < 0.

*DIAGONAL, Διαγώνιες γραμμές 45°
45, 0, 0, 0, 3

*CROSSHATCH, Διασταυρούμενες διαγώνιες
45, 0, 0, 0, 4
135, 0, 0, 0, 4

